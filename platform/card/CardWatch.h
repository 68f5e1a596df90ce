// Changes made in a card's folder tree since its room was counted: each folder gets a watch just before the
// count lists it, so whatever is written there during or after the count is reported, by this process or
// by any other program. A thread of the watch takes the reports as they come and sets a mark when one names a
// change the owner does not claim; asking costs a look at the mark.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

class CCardWatch {
public:
    // Tells whether a change is the owner's: the entry's path (the watched folder's path and the name) and
    // its FILE_ACTION_*. Called on the watch's thread.
    using Claim = std::function<bool(const std::wstring& path, DWORD action)>;

    CCardWatch();
    // Stops the thread without waiting; it lets go of the folders once the system is done with their reads. At
    // the process's end the threads of all watches are stopped and waited for, before the objects made ahead of
    // the first watch are destroyed: no claim runs on into them.
    ~CCardWatch();
    CCardWatch(const CCardWatch&) = delete;
    CCardWatch& operator=(const CCardWatch&) = delete;

    // Watches the names and sizes of one folder's own entries (not its sub-folders'), from when this returns.
    // A folder that cannot be watched leaves the watch blind: it says others changed the tree.
    void Watch(const std::wstring& folder);

    // Hands the reports so far, and all later ones, to ours. A folder it claims as new gets a watch of its own,
    // and its entries by then are handed to ours as arrivals (FILE_ACTION_ADDED), the same for its folders.
    void Start(Claim ours);

    // Lets go of the watched folders `names` tells (given each folder's path), so that a removal of one
    // already asked for takes effect: the system removes a folder once no handle holds it. Returns once they
    // are let go of.
    void Leave(std::function<bool(const std::wstring& folder)> names);

    // Returns once every change made in the watched folders before the call is judged by ours (Start was
    // called), or the watch is blind. Waits for the thread: the caller holds nothing the claim takes.
    void Settle();

    // Whether a report since the watches were set named a change ours did not claim, or changes were lost, or
    // the watch is blind. Never waits.
    bool OthersChanged() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
