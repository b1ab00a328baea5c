#pragma once
// Autosave's timing: each change an editor makes is saved at once, and the changes that come
// while a save runs (clicks that waited in the queue behind it) are saved together by one more
// save, right after it. A burst of changes therefore costs a save at its start and one at its
// end, not one per change, and the window is free again one save after the last change.
//
// Where a change can be lost: on disk once the save that follows it has returned. A change
// made while a save runs waits for that save to end and the next to finish; killed in
// between, the program loses the changes since the last finished save (at most what came in
// during two saves). A window closed meanwhile is closed only after the waiting save, which
// runs before control returns to the event loop.

#include <functional>

class TAutosave {
public:
    // `save` saves the catalogue as File -> Save does; it shows its own errors and never throws.
    explicit TAutosave(std::function<void()> save);

    // The catalogue changed (with Autosave on). Saves it now, unless a save is running: then
    // the change is saved by the one that follows the running save.
    void Changed();

private:
    std::function<void()> FSave;
    bool FSaving = false;
    bool FPending = false;
};
