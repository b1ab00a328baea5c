// Texts that come from outside the program (folder and file names) are shown as they are, in
// labels and in message boxes: markup in a name is neither rendered nor followed. What a
// label shows is read as a screen reader reads it: Qt gives a reader the rendered text of a label
// that holds rich text, without its tags.
// Folder names holding '<' and '>' cannot be made on Windows, so these cases are POSIX ones.

#include "support/window_fixture.h"
#include "ui/frm_about.h"

#include <QAccessible>
#include <QLabel>

namespace {

#ifndef _WIN32

// The tags are harmless if followed: an image that does not exist and an italic letter.
const QString MarkedFolderName = QStringLiteral("t8<i>x</i><img src=\"none.png\">y");

std::string ShownText(QLabel *label)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
    return a ? a->text(QAccessible::Name).toStdString() : std::string();
}

class OutsideText : public TUiFixture {
protected:
    // The program folder: a folder with markup in its name inside the fixture's folder.
    QString MarkedFolder()
    {
        const QString path = PathOf(MarkedFolderName);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    TfrmMain &OpenIn(const QString &folder)
    {
        Window = std::make_unique<TfrmMain>(Catalogue, folder);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        return *Window;
    }

    // What the box's text label shows, read while the box is open.
    static std::string ShownInBox(QMessageBox &box)
    {
        auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        return label ? ShownText(label) : "(no label)";
    }
};

TEST_F(OutsideText, AboutBoxShowsAFolderNameWithMarkupAsItIs)
{
    const QString folder = MarkedFolder();
    TfrmMain &w = OpenIn(folder);
    ExpectModalNamed(QStringLiteral("frmAbout"));
    std::string shown;
    WithModal<TfrmAbout>([&] { Choose(w.mAbout); }, [&](TfrmAbout &box) {
        shown = ShownText(box.Folder);
        box.reject();
    });
    EXPECT_EQ(shown, (QStringLiteral("Папка программы: ") + QDir::toNativeSeparators(folder)).toStdString());
    EXPECT_TRUE(Errors.empty());
}

// The question before Save replaces a file changed on disk names the file.
TEST_F(OutsideText, QuestionBoxShowsAFileNameWithMarkupAsItIs)
{
    const QString folder = MarkedFolder();
    const std::string crops = "[Rose]\r\nLevel=5\r\nCost=300\r\n";
    WriteFile(MarkedFolderName + QStringLiteral("/corps.cfg"), crops);
    WriteFile(MarkedFolderName + QStringLiteral("/rewards.cfg"), "[Iron]\r\nCost=1000\r\n");
    TfrmMain &w = OpenIn(folder);
    WriteFile(MarkedFolderName + QStringLiteral("/corps.cfg"), crops + "[Pea]\r\nCost=7\r\n");
    Catalogue.RewardData[0].Cost = 900;

    std::string shown;
    AnswerQuestion(QMessageBox::No, [&](QMessageBox &box) { shown = ShownInBox(box); });
    Choose(w.mSave);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(shown, Questions[0].toStdString());
    EXPECT_NE(shown.find(QDir::toNativeSeparators(folder + QStringLiteral("/corps.cfg")).toStdString()),
              std::string::npos);
}

// The error box, shown as the program shows it (not recorded by the fixture).
TEST_F(OutsideText, ErrorBoxShowsAFileNameWithMarkupAsItIs)
{
    TApplication::SetErrorBox({});
    const QString message = QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(PathOf(MarkedFolderName));
    std::string shown;
    AnswerQuestion(QMessageBox::Ok, [&](QMessageBox &box) { shown = ShownInBox(box); });
    TApplication::ShowError(message);
    EXPECT_EQ(Questions, std::vector<QString>{message});
    EXPECT_EQ(shown, message.toStdString());
}

#endif

} // namespace
