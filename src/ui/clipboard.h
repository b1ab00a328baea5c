#pragma once
// Where a filled link template goes: the system clipboard, or a stand-in in tests.

#include <stdexcept>
#include <string>

// Raised when the platform reports that the clipboard could not be taken; its contents are
// then left as they were.
class EClipboardException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TClipboardSink {
public:
    virtual ~TClipboardSink() = default;
    // Replaces the clipboard's contents by cp1251 (Windows-1251 bytes), offered as Unicode text.
    // Throws EClipboardException("Cannot open clipboard") where the platform reports a failure.
    virtual void PutText(const std::string &cp1251) = 0;
};

// The application's clipboard (QGuiApplication::clipboard()).
class TQtClipboard final : public TClipboardSink {
public:
    void PutText(const std::string &cp1251) override;
};
