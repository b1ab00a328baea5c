#pragma once
// A headless fixture for the windows: every test gets a fresh program folder with the
// catalogue files and icons it writes itself, error boxes are recorded instead of shown, and a
// modal dialog that the test did not expect fails the test and is closed at once.

#include "model/catalogue.h"
#include "ui/application.h"
#include "ui/frm_main.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TUiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        TApplication::SetErrorBox([this](const QString &message) { Errors.push_back(message); });
        FModalGuard.setInterval(20);
        QObject::connect(&FModalGuard, &QTimer::timeout, [this] { CloseUnexpectedModal(); });
        FModalGuard.start();
    }

    void TearDown() override
    {
        Window.reset();
        FModalGuard.stop();
        TApplication::SetErrorBox({});
    }

    QString Folder() const { return FDir.path(); }
    QString PathOf(const QString &relative) const { return QDir(FDir.path()).filePath(relative); }

    // Writes `bytes` (Windows-1251 for the catalogue files) to a file of the program folder.
    void WriteFile(const QString &relative, const std::string &bytes)
    {
        const QString path = PathOf(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    QByteArray ReadFile(const QString &relative) const
    {
        QFile f(PathOf(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A 32 x 32 icon of one colour, as icons/<kind>/<name>.png.
    static QImage PlainIcon(QColor colour)
    {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    void WriteIcon(const QString &kind, const QString &name, QColor colour)
    {
        const QString path = PathOf(QStringLiteral("icons/%1/%2.png").arg(kind, name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(PlainIcon(colour).save(path, "PNG"));
    }

    // Creates the main window on the folder; it shows itself and loads the catalogue.
    TfrmMain &Open()
    {
        Window = std::make_unique<TfrmMain>(Catalogue, Folder());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        return *Window;
    }

    // A user's click on a row of a list.
    static void ClickRow(TListBox *list, int row)
    {
        ASSERT_LT(row, list->count());
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    // A user's click on a radio button, on its round mark.
    static void ClickRadio(QAbstractButton *radio)
    {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }

    // Opens the item's menu from the menu bar with the mouse and clicks the item.
    void Choose(QAction *item)
    {
        QMenu *menu = nullptr;
        for (QObject *o : item->associatedObjects())
            if ((menu = qobject_cast<QMenu *>(o)))
                break;
        ASSERT_NE(menu, nullptr);
        QMenuBar *bar = Window->MainMenu;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        if (menu->isVisible()) // a disabled item leaves its menu open
            menu->close();
    }

    // A modal dialog that the guard lets run.
    void ExpectModal(QWidget *dialog) { FExpected.insert(dialog); }

    TCatalogue Catalogue;
    std::unique_ptr<TfrmMain> Window;
    std::vector<QString> Errors;

private:
    void CloseUnexpectedModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || FExpected.contains(modal))
            return;
        ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\"";
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTemporaryDir FDir;
    QTimer FModalGuard;
    QSet<QWidget *> FExpected;
};
