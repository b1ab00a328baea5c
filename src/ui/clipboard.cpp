#include "ui/clipboard.h"

#include "model/cp1251.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// QClipboard::setMimeData returns nothing and only logs a warning when it fails, so whether the
// clipboard was taken is read back where the platform plugin makes that visible:
//  - "windows": a refused OleSetClipboard (another program holds the clipboard open) drops our
//    data object, and ownsClipboard() is false afterwards.
//  - "xcb": a refused selection ownership still reports ownsClipboard(), but mimeData() then
//    asks the X server for the owner and hands back the other owner's data, not ours.
// Other plugins (offscreen, wayland, cocoa) report nothing that tells a failure apart.
bool ClipboardTaken(QClipboard *clipboard, const QMimeData *ours)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("windows"))
        return clipboard->ownsClipboard();
    if (platform == QLatin1String("xcb"))
        return clipboard->mimeData() == ours;
    return true;
}

} // namespace

void TQtClipboard::PutText(const std::string &cp1251)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *data = new QMimeData;
    data->setText(FromCp1251(cp1251));
    clipboard->setMimeData(data); // the clipboard owns data from here on
    if (!ClipboardTaken(clipboard, data))
        throw EClipboardException("Cannot open clipboard");
}
