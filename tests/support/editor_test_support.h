#pragma once
// Helpers for the editor dialog tests: a program folder with icon files, user-level clicks and
// typing, and answering the modal name prompt. Every modal dialog that opens while no answer
// is expected is closed at once and fails the test, so a test never hangs on one.

#include "model/cp1251.h"
#include "ui/controls.h"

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
