#pragma once
// What the windows tell an assistive technology (a screen reader) about their controls: a name
// in Russian for each, taken from the caption the control stands beside, and a description
// where the name alone does not say what the control does. Labels that stand beside one edit or
// drop-down list are made its buddy, which gives it the label's text as its name. Nothing here
// changes what the controls draw or do.
//
// Some names follow what a control shows: the reward buttons and their prices name the reward,
// and the images name the crop or reward whose picture they hold (their fixed description
// while they hold none).

#include <QString>

class TImage;
class TfrmCorps;
class TfrmMain;
class TfrmRewards;

// Called once by each window's constructor, after its controls are made.
void NameControls(TfrmMain &window);
void NameControls(TfrmCorps &window);
void NameControls(TfrmRewards &window);

// Renames the main window's controls whose names follow the shown crop and the chosen reward.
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

// Names an image after what it shows, `shown`; an empty `shown` gives it its fixed description
// as the name.
void NameShownImage(TImage &image, const QString &shown);
