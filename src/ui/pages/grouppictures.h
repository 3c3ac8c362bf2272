#pragma once

#include <QIcon>
#include <QString>

namespace krn {

// The pictures of the group image list, by index: 0 off, 1 alert, 2 evacuate (the sounder group
// states); 4 not triggered, 5 pulsed, 6 continuous, 7 delayed (the output set states, 4 + the state).
// Index 3 and any other index give an empty icon. The group and set pages take every picture of a
// state from here: the grid cells and the tool buttons.
QIcon GroupPicture(int pIndex);

// The picture of a sounder group state (0 to 2) and of an output set state (0 to 3).
inline QIcon GroupStatePicture(int pState)
{
    return pState >= 0 && pState <= 2 ? GroupPicture(pState) : QIcon();
}
inline QIcon SetStatePicture(int pState)
{
    return pState >= 0 && pState <= 3 ? GroupPicture(pState + 4) : QIcon();
}

// The states in words, as their tools name them (what a screen reader says of a grid cell); empty for
// no state.
inline QString GroupStateName(int pState)
{
    static const char* const kNames[] = {"Off", "Alert", "Evac"};
    return pState >= 0 && pState <= 2 ? QString::fromLatin1(kNames[pState]) : QString();
}
inline QString SetStateName(int pState)
{
    static const char* const kNames[] = {"Not Triggered", "Pulsed", "Continuous", "Delayed"};
    return pState >= 0 && pState <= 3 ? QString::fromLatin1(kNames[pState]) : QString();
}

} // namespace krn
