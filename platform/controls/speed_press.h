// The press and group rules that every speed button shares (the class library's, the toolbar's and the LX
// one), as pure functions of the button's group, Down and the mouse. Each button keeps its own painting,
// hover tracking and notices, and asks these what a press, a release or a group notice does.
//
//   press (left, enabled)   BeginPress: a button that is not down shows bsDown; the press is held
//   move while held         HeldState, MovePress: a down button stays exclusive, else down inside and up
//                           outside
//   release while held      ReleasePress: a grouped button toggles Down inside; a click counts inside
//   no press held           RestState: exclusive when down in a group, else up
//   Down := Value           NextDown: an ungrouped button is never down, and a down button of a group goes
//                           up only with AllowAllUp (form data being read may set either, as it comes)
//   group notice            AnswerGroupNotice: another button of the group went down, or the group's
//                           AllowAllUp changed: a down button goes up, and every one takes AllowAllUp
//
// Portable: no window is needed, so the rules are tested in both builds.
#pragma once

#include "platform/graphics/geometry.h"

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// Which points of a Width x Height button a press counts on. The buttons differ on the bottom edge: the LX
// button also takes the row just below it (y = Height).
enum class TPressEdge { Open, BottomInclusive };

inline bool PressInside(int Width, int Height, int X, int Y, TPressEdge Edge)
{
    const int bottom = Edge == TPressEdge::BottomInclusive ? Height + 1 : Height;
    return Rect(0, 0, Width, bottom).Contains(Point(X, Y));
}

inline TButtonState RestState(int GroupIndex, bool Down)
{
    return GroupIndex != 0 && Down ? bsExclusive : bsUp;
}

inline TButtonState HeldState(bool Down, bool Inside)
{
    return Down ? bsExclusive : Inside ? bsDown : bsUp;
}

// Starts a held press; true when State changed (the face wants painting).
inline bool BeginPress(bool Down, TButtonState& State, bool& Held)
{
    Held = true;
    if (Down)
        return false;
    State = bsDown;
    return true;
}

// Follows the mouse while a press is held; true when State changed.
inline bool MovePress(bool Held, bool Down, bool Inside, TButtonState& State)
{
    if (!Held || HeldState(Down, Inside) == State)
        return false;
    State = HeldState(Down, Inside);
    return true;
}

struct TPressRelease {
    bool Toggle = false; // ask for Down := !Down (NextDown may refuse)
    bool Click = false;
};

inline TPressRelease ReleasePress(int GroupIndex, bool Inside)
{
    return {GroupIndex != 0 && Inside, Inside};
}

inline bool NextDown(bool Down, bool Value, int GroupIndex, bool AllowAllUp, bool Loading)
{
    if (GroupIndex == 0 && !Loading)
        Value = false;
    if (Down && !AllowAllUp && !Loading)
        return Down;
    return Value;
}

struct TGroupAnswer {
    bool GoUp = false;
    bool TakeAllowAllUp = false;
};

// FromOther: the notice comes from another button of the same kind.
inline TGroupAnswer AnswerGroupNotice(int OwnGroup, bool OwnDown, int NoticeGroup, bool FromOther, bool SenderDown)
{
    const bool ours = FromOther && NoticeGroup == OwnGroup;
    return {ours && SenderDown && OwnDown, ours};
}
