#pragma once
// Helpers for the editor dialog tests: a program folder with icon files, user-level clicks and
// typing, answering the modal name prompt, and a fixture that shows one editor over a stand-in
// main window with the runs both editors' tests share (their design tables, their tab order,
// the prompt answers that add nothing, the row selected after "del"). Every modal dialog that
// opens while no answer is expected is closed at once and fails the test, so a test never
// hangs on one.

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/view_settings.h"
#include "render/icon_store.h"
#include "ui/controls.h"
#include "ui/program_context.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Windows-1251 bytes of a UTF-8 literal, as the catalogue holds names.
inline std::string Cp(const char *utf8) { return ToCp1251(QString::fromUtf8(utf8)); }

// An editor opens centred over its owner. A screen too small to hold it there (Qt's minimal
// platform, on which the Windows build's tests run, is 240 x 320) moves it until its top-left
// corner, where its caption starts, is on the screen.
inline void ExpectOpensCentredOver(const QWidget &editor, const QWidget &owner)
{
    QRect centred = editor.frameGeometry();
    centred.moveCenter(owner.frameGeometry().center());
    const QRect area = editor.screen()->availableGeometry();
    if (area.contains(centred))
        EXPECT_EQ(editor.frameGeometry(), centred);
    else
        EXPECT_TRUE(area.contains(editor.frameGeometry().topLeft()))
            << "the caption is off the screen";
}

// A program folder of its own per test, with the two icon folders.
class TProgramFolder {
public:
    TProgramFolder()
    {
        QDir(Path()).mkpath(QStringLiteral("icons/corps"));
        QDir(Path()).mkpath(QStringLiteral("icons/rewards"));
    }
    QString Path() const { return FDir.path(); }

    // A 32 x 32 icon of one colour at `relative` (e.g. "icons/corps/Potato.png").
    void WriteIcon(const QString &relative, QColor colour) const
    {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(Path() + '/' + relative, "PNG")) << relative.toStdString();
    }
    void WriteFile(const QString &relative) const
    {
        QFile f(Path() + '/' + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative.toStdString();
        f.write("x");
    }
    void MakeFolder(const QString &relative) const { ASSERT_TRUE(QDir(Path()).mkpath(relative)); }
    void RemoveFolder(const QString &relative) const
    {
        ASSERT_TRUE(QDir(Path() + '/' + relative).removeRecursively());
    }

private:
    QTemporaryDir FDir;
};

inline void ClickRow(TListBox *list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    ASSERT_FALSE(r.isEmpty()) << "row " << row << " is not on screen";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

inline void ClickButton(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types `text` into `w` one character at a time, as a keyboard would (any script).
inline void TypeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// What the name prompt showed when it was answered.
struct TPromptSeen {
    bool Shown = false;
    QString Title;
    QString Label;
    QString Text;
    QString Selected;
    int MaxLength = 0;
    QString OkText;
    QString CancelText;
    bool OkIsDefault = false;
};

class TModalGuard {
public:
    TModalGuard()
    {
        FGuard.setInterval(50);
        QObject::connect(&FGuard, &QTimer::timeout, [this] {
            if (FExpecting)
                return;
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected modal dialog: " << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        FGuard.start();
    }

    // Runs `action`, which must open the name prompt, and answers the prompt: with nothing
    // (`typed` empty and `ok` false) it is cancelled; otherwise `typed` is typed over the
    // selected preset and the OK button clicked. Typing an empty text with ok keeps the preset.
    TPromptSeen AnswerPrompt(const std::function<void()> &action, const QString &typed, bool ok)
    {
        TPromptSeen seen;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            auto *edit = box->findChild<QLineEdit *>();
            seen.Shown = true;
            seen.Title = box->windowTitle();
            seen.Label = box->labelText();
            seen.Text = edit->text();
            seen.Selected = edit->selectedText();
            seen.MaxLength = edit->maxLength();
            QPushButton *okButton = nullptr;
            QPushButton *cancelButton = nullptr;
            for (QPushButton *b : box->findChildren<QPushButton *>()) {
                if (b->text() == box->okButtonText())
                    okButton = b;
                else if (b->text() == box->cancelButtonText())
                    cancelButton = b;
            }
            seen.OkText = okButton ? okButton->text() : QString();
            seen.CancelText = cancelButton ? cancelButton->text() : QString();
            seen.OkIsDefault = okButton && okButton->isDefault();
            if (!okButton || !cancelButton) {
                ADD_FAILURE() << "the name prompt lacks its OK or Cancel button";
                box->reject();
                return;
            }
            if (!ok) {
                QTest::mouseClick(cancelButton, Qt::LeftButton);
                return;
            }
            TypeText(edit, typed);
            QTest::mouseClick(okButton, Qt::LeftButton);
        });
        FExpecting = true;
        answer.start();
        action();
        answer.stop();
        FExpecting = false;
        EXPECT_TRUE(seen.Shown) << "no name prompt appeared";
        return seen;
    }

private:
    QTimer FGuard;
    bool FExpecting = false;
};

// A control of a window and where its design puts it.
struct TPlaced {
    const char *Name;
    QRect Rect;
};

// Every control of the table stands at its design rectangle.
inline void ExpectPlacedAsDesigned(const QWidget &window, std::initializer_list<TPlaced> design)
{
    for (const TPlaced &p : design) {
        auto *w = window.findChild<QWidget *>(p.Name);
        ASSERT_NE(w, nullptr) << p.Name;
        EXPECT_EQ(w->geometry(), p.Rect) << p.Name;
    }
}

// Tab leads from the first control through the others in the order given, passing over the
// controls that take no focus from Tab.
inline void ExpectTabOrder(std::initializer_list<const QWidget *> order)
{
    const QWidget *w = *order.begin();
    for (const QWidget *expected : order) {
        EXPECT_EQ(w, expected) << expected->objectName().toStdString();
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
    }
}

// An answer to the name prompt: `Typed` over the preset and OK, or Cancel when `Ok` is false.
struct TPromptAnswer {
    const char *Name;
    QString Typed;
    bool Ok;
};

// "del" on row `Deleted` of a list of `Count` records named A, B, C...: the rows left and the
// row selected afterwards.
struct TDeleteCase {
    const char *Name;
    int Count;
    int Deleted;
    QStringList RowsAfter;
    int SelectedAfter;
};

// One editor (TfrmCorps or TfrmRewards) on a catalogue of its own, shown over a stand-in main
// window. `list` is the editor's list and `records` the catalogue's array that the list shows.
template <class TForm, class TRecord>
class TEditorTest : public testing::Test {
protected:
    TEditorTest(TListBox *TForm::*list, std::vector<TRecord> TCatalogue::*records)
        : FList(list), FRecords(records)
    {
        Main.setGeometry(300, 200, 440, 264);
        Main.show();
    }

    // Shows the editor, made on the first showing.
    void Open()
    {
        if (!Form)
            Form = std::make_unique<TForm>(Context, &Main);
        Form->show();
    }

    TListBox *List() const { return (*Form).*FList; }
    std::vector<TRecord> &Records() { return Catalogue.*FRecords; }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List()->count(); ++i)
            rows << List()->item(i)->text();
        return rows;
    }

    // Replaces an edit's text as a user would: select all, type.
    static void Retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        TypeText(edit, text);
    }

    // Presses "add" and answers the name prompt.
    TPromptSeen Add(const QString &typed, bool ok = true)
    {
        return Guard.AnswerPrompt([this] { ClickButton(Form->ADD); }, typed, ok);
    }

    // The shown editor's frame: its object name, caption and client size, a tool window opened
    // centred over the main window, with none of its buttons the default.
    void ExpectFrame(const char *objectName, const QString &caption, QSize clientSize)
    {
        EXPECT_EQ(Form->objectName(), objectName);
        EXPECT_EQ(Form->windowTitle(), caption);
        EXPECT_TRUE(Form->windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(Form->size(), clientSize);
        ExpectOpensCentredOver(*Form, Main);
        for (QPushButton *b : {Form->OK, Form->ADD, Form->DEL})
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    }

    // Each answer, given to the prompt of the open editor, leaves the catalogue and the rows as
    // they were.
    void ExpectAnswersAddNothing(std::span<const TPromptAnswer> answers)
    {
        const TCatalogue before = Catalogue;
        const QStringList rows = Rows();
        for (const TPromptAnswer &a : answers) {
            Add(a.Typed, a.Ok);
            EXPECT_EQ(Catalogue, before) << a.Name;
            EXPECT_EQ(Rows(), rows) << a.Name;
        }
    }

    // Each case on a catalogue of its own, made by `add` (called with each name and its
    // position): the rows and records left, the row selected, and the focus on the list.
    void ExpectDeleteSelects(std::span<const TDeleteCase> cases,
                             const std::function<void(const std::string &name, int position)> &add)
    {
        for (const TDeleteCase &c : cases) {
            Records().clear();
            for (int i = 0; i < c.Count; ++i)
                add(std::string(1, char('A' + i)), i);
            Open();
            ClickRow(List(), c.Deleted);
            ClickButton(Form->DEL);
            EXPECT_EQ(Rows(), c.RowsAfter) << c.Name;
            EXPECT_EQ(List()->SelectedRow(), c.SelectedAfter) << c.Name;
            EXPECT_EQ(static_cast<int>(Records().size()), c.Count - 1) << c.Name;
            EXPECT_EQ(Form->focusWidget(), List()) << c.Name;
            Form->close();
        }
    }

    TProgramFolder Folder;
    TCatalogue Catalogue;
    TIconStore Icons{Folder.Path()};
    TViewSettings View;
    TProgramContext Context{Folder.Path(), Catalogue, Icons, View, QColor(Qt::lightGray), {}};
    TModalGuard Guard;
    QWidget Main;
    std::unique_ptr<TForm> Form;

private:
    TListBox *TForm::*FList;
    std::vector<TRecord> TCatalogue::*FRecords;
};
