#pragma once
// The About box of the Information menu: the program's name and version, what it is for, the
// folder it keeps its files in, the Qt version it runs on with Qt's own About box, and the
// licences of what it is made of. Modal over the main window; Escape and Enter close it.
// The one platform difference, the licences of the Windows build's runtime libraries, is in
// frm_about.cpp.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // `programFolder` is shown as the place of the program's files, with the system's
    // separators.
    TfrmAbout(const QString &programFolder, QWidget *parent);

    QLabel *ProgramName;  // "Sowtally" and the version
    QLabel *Purpose;
    QLabel *Folder;
    QLabel *QtVersion;
    QLabel *Licences;
    QPushButton *AboutQt;
    QPushButton *OK;

    void AboutQtClick(QObject *Sender);
};
