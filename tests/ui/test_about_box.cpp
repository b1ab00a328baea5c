#include "support/user_input.h"
#include "support/window_fixture.h"
#include "ui/frm_about.h"
#include "ui/version.h"

#include <QLabel>
#include <QPushButton>

namespace {

class AboutBox : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        ExpectModalNamed(QStringLiteral("frmAbout"));
    }

    // `open` shows the About box; `inside` runs once it is shown and active, and must close it.
    void WithAboutBox(const std::function<void()> &open, const std::function<void(TfrmAbout &)> &inside)
    {
        WithModal<TfrmAbout>(open, [&](TfrmAbout &box) {
            EXPECT_EQ(box.parentWidget(), Window.get());
            inside(box);
        });
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Window->findChild<TfrmAbout *>(), nullptr); // made for the one showing
    }

    // A key with a Cyrillic letter, as a Russian keyboard layout delivers it: the capital's
    // code as the key, the small letter as the text.
    static void CyrillicKey(QWidget *w, char16_t capital, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(capital), QString(QChar(capital).toLower()), modifiers);
    }
};

TEST_F(AboutBox, OnlyTheAboutItemOfTheInformationMenuIsEnabled)
{
    TfrmMain &w = Open();
    EXPECT_TRUE(w.mAbout->isEnabled());
    for (QAction *a : {w.m1, w.m2, w.m3, w.m4, w.m5})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(AboutBox, FromTheMenuByMouseItShowsVersionFolderAndQtAndEscapeClosesIt)
{
    TfrmMain &w = Open();
    WithAboutBox([&] { Choose(w.mAbout); }, [&](TfrmAbout &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("О программе"));
        EXPECT_EQ(box.ProgramName->text(), QStringLiteral("Sowtally, версия " SOWTALLY_VERSION));
        EXPECT_EQ(box.Folder->text(), QStringLiteral("Папка программы: ") + QDir::toNativeSeparators(Folder()));
        EXPECT_EQ(box.QtVersion->text(), QStringLiteral("Qt ") + QLatin1String(qVersion()));
        EXPECT_TRUE(box.Licences->text().contains(QStringLiteral("MIT")));
        EXPECT_TRUE(box.Licences->text().contains(QStringLiteral("LGPL")));
        EXPECT_FALSE(box.Purpose->text().isEmpty());

        // Qt's own About box, over this one, closed with its OK.
        QString qtTitle;
        AnswerQuestion(QMessageBox::Ok, [&](QMessageBox &qt) { qtTitle = qt.windowTitle(); });
        QTest::mouseClick(box.AboutQt, Qt::LeftButton, {}, box.AboutQt->rect().center());
        EXPECT_EQ(qtTitle, QStringLiteral("О Qt"));
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_TRUE(Questions[0].contains(QStringLiteral("Qt")));
        EXPECT_TRUE(box.isVisible());

        User::Key(&box, Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_TRUE(Errors.empty());
}

TEST_F(AboutBox, AccessKeysOpenItAndEnterClosesIt)
{
    TfrmMain &w = Open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    WithAboutBox(
        [&] {
            // "&Изменить" and "&Информация" share their access key, which opens the Edit menu;
            // the Right key moves on along the menu bar, past View and Sort.
            CyrillicKey(&w, u'И', Qt::AltModifier);
            ASSERT_TRUE(w.mEdit->isVisible());
            for (int i = 0; i < 3; ++i) {
                QWidget *open = QApplication::activePopupWidget();
                ASSERT_NE(open, nullptr);
                QTest::keyClick(open, Qt::Key_Right);
            }
            ASSERT_TRUE(w.mHelp->isVisible());
            EXPECT_FALSE(w.mEdit->isVisible());
            // "&Общие сведения" (disabled) and "&О программе" share their access key.
            CyrillicKey(w.mHelp, u'О');
        },
        [&](TfrmAbout &box) {
            // The box takes the focus once it is active, which a slow run may see a little later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box.OK; }))
                << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
            User::Key(&box, Qt::Key_Return);
            EXPECT_FALSE(box.isVisible());
        });
}

} // namespace
