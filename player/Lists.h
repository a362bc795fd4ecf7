#pragma once
// Selecting a list entry from code: runs the list's selection handler at once; an entry that
// is not in the list is a run-time error (RuntimeError), with nothing selected or run.

class DropDownList;
class SelectionList;

void SelectListEntry(DropDownList &list, int index);

// Makes `view` show the list `model` that core fills, both ways: the view follows every change
// of the model, and a selection made in the view (by the user or by code) selects the entry
// in the model, whose Click is then the one selection handler that runs. Code selects through
// the model, so that a run-time error of the handler reaches it; from the view's side the
// handler ends silently, as an event handler must.
void BindSelectionList(DropDownList &view, SelectionList &model);
