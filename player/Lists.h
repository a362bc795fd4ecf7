#pragma once
// Selecting a list entry from code: runs the list's selection handler at once; an entry that
// is not in the list is a run-time error (RuntimeError), with nothing selected or run.

class DropDownList;

void SelectListEntry(DropDownList &list, int index);
