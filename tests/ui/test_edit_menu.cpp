// The edits' menus of the main window, from the keyboard (Menu, Shift+F10) and from the right
// mouse button, open without asking the clipboard what it holds: on X11 that question waits
// for the program that owns the clipboard, which may never answer. Their standard items are
// Qt's own otherwise.

#include "support/user_input.h"
#include "support/window_fixture.h"
#include "ui/edit_menu.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace {

// Clipboard data that counts every question put to it: what it holds (formats, hasFormat) and
// its content (retrieveData).
class TWatchedData final : public QMimeData {
public:
    explicit TWatchedData(int *questions) : FQuestions(questions) { setText(QStringLiteral("42")); }
    QStringList formats() const override
    {
        ++*FQuestions;
        return QMimeData::formats();
    }
    bool hasFormat(const QString &type) const override
    {
        ++*FQuestions;
        return QMimeData::hasFormat(type);
    }

protected:
    QVariant retrieveData(const QString &type, QMetaType meta) const override
    {
        ++*FQuestions;
        return QMimeData::retrieveData(type, meta);
    }

private:
    int *FQuestions;
};

// Each item as "text" with a "-" in front while it is disabled.
QStringList Items(const QMenu &menu)
{
    QStringList items;
    for (const QAction *a : menu.actions())
        items << (a->isSeparator() ? QStringLiteral("|") : (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text());
    return items;
}

class EditMenu : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteFile(QStringLiteral("corps.cfg"), "[Rose]\r\nCost=150\r\n");
        WriteFile(QStringLiteral("rewards.cfg"), "[Silk]\r\nCost=40\r\n");
        // The clipboard owns the data and deletes it when it is replaced.
        QGuiApplication::clipboard()->setMimeData(new TWatchedData(&Questions));
        Questions = 0;
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        TUiFixture::TearDown();
    }

    TfrmMain &OpenActive()
    {
        TfrmMain &w = Open();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    static QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    int Questions = 0;
};

// The menu of every edit of the window, opened by each of the ways, asks the clipboard
// nothing, and offers Paste in a writable edit; Paste then pastes.
TEST_F(EditMenu, OpensWithoutAskingTheClipboard)
{
    TfrmMain &w = OpenActive();
    const auto pasteOf = [](QMenu *menu) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste"))
                return a;
        return nullptr;
    };
    struct TWay {
        const char *Name;
        std::function<void(QLineEdit *)> Open;
    } ways[] = {
        {"Menu", [](QLineEdit *e) { User::Key(e, Qt::Key_Menu); }},
        {"Shift+F10", [](QLineEdit *e) { User::Key(e, Qt::Key_F10, Qt::ShiftModifier); }},
        {"right button",
         [](QLineEdit *e) {
             User::Press(e, Qt::RightButton, e->rect().center());
             User::Release(e, Qt::RightButton, e->rect().center());
         }},
    };
    for (QLineEdit *edit : {w.CorpsCount, w.CorpsCost, w.Reward1Cost, w.RewardCount}) {
        for (const TWay &way : ways) {
            SCOPED_TRACE(edit->objectName().toStdString() + ", " + way.Name);
            edit->setFocus();
            way.Open(edit);
            QMenu *menu = OpenMenu();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(Questions, 0);
            QAction *paste = pasteOf(menu);
            EXPECT_EQ(paste != nullptr, !edit->isReadOnly());
            if (paste) {
                EXPECT_TRUE(paste->isEnabled());
            }
            menu->close();
            Questions = 0;
        }
    }

    w.CorpsCount->setFocus();
    User::Key(w.CorpsCount, Qt::Key_Menu);
    ASSERT_NE(OpenMenu(), nullptr);
    QAction *paste = pasteOf(OpenMenu());
    ASSERT_NE(paste, nullptr);
    QMenu *menu = OpenMenu();
    User::Click(menu, Qt::LeftButton, menu->actionGeometry(paste).center());
    EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("42"));
}

// The standard items are Qt's: the same texts, order and states, in the states an edit
// goes through; only Paste differs on an empty clipboard (enabled: pasting nothing is harmless).
TEST_F(EditMenu, StandardItemsAreQtsOwn)
{
    QLineEdit edit;
    edit.show();
    struct TState {
        const char *Name;
        std::function<void()> Make;
    } states[] = {
        {"empty", [&] { edit.clear(); }},
        {"text, no selection", [&] { edit.setText(QStringLiteral("123")); }},
        {"part selected", [&] { edit.setSelection(1, 1); }},
        {"all selected", [&] { edit.selectAll(); }},
        {"after typing (undo)", [&] { QTest::keyClicks(&edit, QStringLiteral("9")); }},
        {"after undo (redo)", [&] { edit.undo(); }},
        {"read-only, selected", [&] {
             edit.setReadOnly(true);
             edit.setSelection(0, 2);
         }},
        {"password", [&] {
             edit.setReadOnly(false);
             edit.setEchoMode(QLineEdit::Password);
             edit.selectAll();
         }},
    };
    for (const TState &state : states) {
        SCOPED_TRACE(state.Name);
        state.Make();
        std::unique_ptr<QMenu> qts(edit.createStandardContextMenu());
        std::unique_ptr<QMenu> ours(CreateEditMenu(&edit));
        EXPECT_EQ(Items(*ours).join(QStringLiteral(", ")).toStdString(),
                  Items(*qts).join(QStringLiteral(", ")).toStdString());
    }

    // Each item acts as Qt's does.
    edit.setEchoMode(QLineEdit::Normal);
    edit.setText(QStringLiteral("12345"));
    edit.setSelection(1, 2);
    const auto choose = [&](const char *name) {
        std::unique_ptr<QMenu> menu(CreateEditMenu(&edit));
        QAction *item = menu->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    };
    choose("edit-cut");
    EXPECT_EQ(edit.text(), QStringLiteral("145"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
    choose("edit-paste");
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));
    choose("edit-undo");
    EXPECT_EQ(edit.text(), QStringLiteral("145"));
    choose("edit-redo");
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));
    choose("select-all");
    EXPECT_EQ(edit.selectedText(), QStringLiteral("12345"));
    edit.setSelection(0, 1);
    choose("edit-copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1"));
    choose("edit-delete");
    EXPECT_EQ(edit.text(), QStringLiteral("2345"));
}

} // namespace
