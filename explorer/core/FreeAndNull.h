// Deleting an object through the variable that points to it, leaving the variable null.
#pragma once

// Deletes the object pointer points to, if any, and sets pointer to null.
template <class T>
void FreeAndNull(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}
