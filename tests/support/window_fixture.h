#pragma once
// The one headless fixture for the windows: every test gets a fresh program folder with the
// catalogue files and icons it writes itself, error boxes are recorded instead of shown, and a
// modal dialog that the test did not expect fails the test and is closed at once. The main
// window may come with the program's real editors, shown from its menu (OpenWithEditors,
// InEditor), whose name prompts a test answers as a user types or pastes (AnswerPrompt,
// AnswerPromptWith, AnswerPromptBy). A question box that a test expects is answered by a click
// on one of its buttons (AnswerQuestion); any other modal window a test acts on while it is
// shown (WithModal). The click helpers below are the tests' one way to click a row, a radio
// button or a push button.

#include "model/catalogue.h"
#include "ui/application.h"
#include "ui/frm_corps.h"
#include "ui/frm_main.h"
#include "ui/frm_rewards.h"
#include "support/user_input.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A user's click on a row of a list, scrolled into view first as a user would. Sent to the
// list's viewport: a click delivered to the window here leaves the offscreen platform unable to
// give the main window its activation back after a later menu.
inline void ClickRow(TListBox *list, int row)
{
    ASSERT_LT(row, list->count());
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    ASSERT_TRUE(list->viewport()->rect().contains(r.center())) << "row " << row << " is not on screen";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// A user's click on a radio button, on its round mark.
inline void ClickRadio(QAbstractButton *radio)
{
    User::Click(radio, Qt::LeftButton, QPoint(6, radio->height() / 2));
}

inline void ClickButton(QAbstractButton *button)
{
    User::Click(button, Qt::LeftButton, button->rect().center());
}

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
        // As the program ends: the editors first, the main window last.
        RewardsEditor.reset();
        CorpsEditor.reset();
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

    // The program folder's two catalogue files, as given (Windows-1251 bytes).
    void WriteCatalogue(const std::string &corps, const std::string &rewards)
    {
        WriteFile(QStringLiteral("corps.cfg"), corps);
        WriteFile(QStringLiteral("rewards.cfg"), rewards);
    }

    // The icons the tests' catalogues name: a rose among the crops, iron and silk among the
    // rewards.
    void WriteSampleIcons(QColor rose = Qt::blue, QColor iron = Qt::red, QColor silk = Qt::green)
    {
        WriteIcon(QStringLiteral("corps"), QStringLiteral("rose"), rose);
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("iron"), iron);
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("silk"), silk);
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
        WriteIconFile(QStringLiteral("icons/%1/%2.png").arg(kind, name), colour);
    }
    // The same icon under any name, e.g. "icons/corps/Big.PNG".
    void WriteIconFile(const QString &relative, QColor colour)
    {
        const QString path = PathOf(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(PlainIcon(colour).save(path, "PNG")) << relative.toStdString();
    }
    void MakeFolder(const QString &relative) const { ASSERT_TRUE(QDir(Folder()).mkpath(relative)); }
    void RemoveFolder(const QString &relative) const { ASSERT_TRUE(QDir(PathOf(relative)).removeRecursively()); }

    // Creates the main window on the test's folder, or on `folder`; it shows itself and loads
    // the catalogue.
    TfrmMain &Open(const QString &folder = QString())
    {
        Window = std::make_unique<TfrmMain>(Catalogue, folder.isEmpty() ? Folder() : folder);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        QCoreApplication::processEvents(); // the list lays its rows out from the event loop
        return *Window;
    }

    // The main window with the program's two editors, shown by its Edit menu. They are made at
    // once here, so that a test can reach them before they are first shown; the program makes
    // them when the menu first asks (test_program.cpp).
    TfrmMain &OpenWithEditors(const QString &folder = QString())
    {
        TfrmMain &w = Open(folder);
        CorpsEditor = std::make_unique<TfrmCorps>(w.Context(), &w);
        RewardsEditor = std::make_unique<TfrmRewards>(w.Context(), &w);
        w.SetEditors(CorpsEditor.get(), RewardsEditor.get());
        ExpectModal(CorpsEditor.get());
        ExpectModal(RewardsEditor.get());
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // `open` runs the action that shows `modal` modally; `inside` runs once it is the active
    // modal window, shown and active, and must close it. Fails the test if it never showed or
    // if it stays open (closing it then). The modal guard must expect it (ExpectModal,
    // ExpectModalNamed).
    void WithModal(QWidget *modal, const std::function<void()> &open, const std::function<void()> &inside)
    {
        WithModalWhere([modal](QWidget *shown) { return shown == modal; }, modal->metaObject()->className(), open,
                       [&](QWidget &) { inside(); });
    }
    // The same for the first modal window of type T, which `inside` is given.
    template <class T>
    void WithModal(const std::function<void()> &open, const std::function<void(T &)> &inside)
    {
        WithModalWhere([](QWidget *shown) { return qobject_cast<T *>(shown) != nullptr; },
                       T::staticMetaObject.className(), open,
                       [&](QWidget &shown) { inside(static_cast<T &>(shown)); });
    }

    // Chooses the menu item that shows `editor` modally, runs `inside` while it is shown and
    // active, and closes it as its caption bar's close button does.
    void InEditor(QAction *item, QDialog *editor, const std::function<void()> &inside)
    {
        WithModal(editor, [&] { Choose(item); }, [&] {
            // Shown: with the focus on its first control.
            EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isAncestorOf(QApplication::focusWidget()); }));
            inside();
            editor->close();
        });
    }

    // The next name prompt is answered: `typed` over the preset text, then Enter.
    void AnswerPrompt(const QString &typed)
    {
        AnswerPromptWith([typed](QLineEdit *edit) {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        });
    }
    // The next name prompt is answered by `edit` acting on the prompt's edit, then Enter.
    void AnswerPromptWith(std::function<void(QLineEdit *)> edit)
    {
        AnswerPromptBy([edit = std::move(edit)](QInputDialog &prompt) {
            auto *line = prompt.findChild<QLineEdit *>();
            edit(line);
            QTest::keyClick(line, Qt::Key_Return);
        });
    }
    // The next name prompt is handed to `answer`, which closes it.
    void AnswerPromptBy(std::function<void(QInputDialog &)> answer) { FPromptAnswer = std::move(answer); }

    // The next question box is answered by a click on `button`; its text goes to Questions.
    // `look`, when given, sees the box first.
    void AnswerQuestion(QMessageBox::StandardButton button, std::function<void(QMessageBox &)> look = {})
    {
        FQuestionAnswer = button;
        FQuestionLook = std::move(look);
    }

    // Opens the item's menu from the menu bar with the mouse and clicks the item. (Straight to
    // the menu bar and the menu: a click delivered to the popup's window leaves the offscreen
    // platform with no active window once the menu closes.)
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
    // Modal dialogs of this object name, made only when they are shown, that the guard lets run.
    void ExpectModalNamed(const QString &objectName) { FExpectedNames.insert(objectName); }

    TCatalogue Catalogue;
    std::unique_ptr<TfrmMain> Window;
    std::unique_ptr<TfrmCorps> CorpsEditor;
    std::unique_ptr<TfrmRewards> RewardsEditor;
    std::vector<QString> Errors;
    std::vector<QString> Questions;

private:
    void WithModalWhere(const std::function<bool(QWidget *)> &wanted, const std::string &what,
                        const std::function<void()> &open, const std::function<void(QWidget &)> &inside)
    {
        bool ran = false;
        QTimer shown;
        shown.setInterval(5);
        QObject::connect(&shown, &QTimer::timeout, [&] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !wanted(modal))
                return;
            shown.stop();
            ran = true;
            // Windows and the offscreen platform activate a dialog as it shows; Qt's minimal
            // platform (the Windows build's tests) leaves that to the caller.
            if (!modal->isActiveWindow())
                modal->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&modal] { return modal && modal->isActiveWindow(); }))
                << what << " did not become active";
            if (modal)
                inside(*modal);
            if (modal && modal->isVisible()) {
                ADD_FAILURE() << what << " is still open";
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        shown.start();
        open();
        shown.stop();
        EXPECT_TRUE(ran) << what << " was not shown";
    }

    void CloseUnexpectedModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || FExpected.contains(modal) || FExpectedNames.contains(modal->objectName()))
            return;
        if (auto *prompt = qobject_cast<QInputDialog *>(modal); prompt && FPromptAnswer) {
            std::exchange(FPromptAnswer, {})(*prompt);
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && FQuestionAnswer) {
            QAbstractButton *button = box->button(*FQuestionAnswer);
            FQuestionAnswer.reset();
            Questions.push_back(box->text());
            if (FQuestionLook)
                std::exchange(FQuestionLook, {})(*box);
            if (button) {
                ClickButton(button);
                return;
            }
            ADD_FAILURE() << "the question box has no such button";
        }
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
    QSet<QString> FExpectedNames;
    std::function<void(QInputDialog &)> FPromptAnswer;
    std::optional<QMessageBox::StandardButton> FQuestionAnswer;
    std::function<void(QMessageBox &)> FQuestionLook;
};
