#pragma once
// The crop list's find-as-you-type bar: one edit below the list, shown while the user filters.
// It owns its keys; the main window decides what the list shows (model/name_filter.h) and
// where the bar stands.
//
// Keys in the bar: typing changes the filter at once (Change); Down asks to move into the list
// (Down); Enter asks to choose the highlighted or first row (Choose); Escape clears the text,
// and Escape on an empty bar closes it (Closed, after it is hidden). The filter is the bar's
// text only while it is open: closing it empties the text.

#include <QLineEdit>

#include <optional>
#include <string>

class TFilterBar : public QLineEdit {
    Q_OBJECT
public:
    explicit TFilterBar(QWidget *parent = nullptr);

    // Shows the bar (raising Opened when it was hidden) and gives it the focus, its text
    // selected so that typing replaces it.
    void Open();
    // Hides the bar and empties its text (raising Change when there was text, then Closed).
    // Does nothing while it is hidden.
    void Close();
    bool IsOpen() const { return !isHidden(); }

    // The filter's text in Windows-1251, empty while the bar is closed; none when the text holds
    // a character that Windows-1251 has not, which no crop's name can hold.
    std::optional<std::string> Key() const;

    // Tells an assistive technology how many rows the filter shows: "Показано 4 из 13".
    void ShowCount(int shown, int total);

signals:
    void Change();
    void Opened();
    void Closed();
    void Down();
    void Choose();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
