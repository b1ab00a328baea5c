#pragma once
// The main window's accessible names and descriptions (ui/accessibility.h), set once its
// controls are made, and the names that follow what it shows: the reward buttons and their
// prices name the reward, the images the crop or reward whose picture they hold.

class TfrmMain;

// Called once by the window's constructor, after its controls are made.
void NameMainControls(TfrmMain &window);

// Renames the controls whose names follow the shown crop and the chosen reward.
void NameShownItems(TfrmMain &window);

// Renames the main window's shown items when it leaves the scope, also by an error: a handler
// that changes the shown crop or reward holds one.
class TShownItemsNamed {
public:
    explicit TShownItemsNamed(TfrmMain &window) : FWindow(window) {}
    ~TShownItemsNamed();
    TShownItemsNamed(const TShownItemsNamed &) = delete;
    TShownItemsNamed &operator=(const TShownItemsNamed &) = delete;

private:
    TfrmMain &FWindow;
};
