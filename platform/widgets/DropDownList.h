#pragma once
// A drop-down list whose selection works the way the program's selection cascade needs:
// - setting the selected entry from code runs the selection handler (Click) at once, nested,
//   before SetListIndex returns, even when the index does not change;
// - the user's choice of an entry runs it as well, also when it is the entry already chosen;
//   the choice is an action (platform/ActionQueue.h): made while another action runs, it is
//   held, the list goes on showing the entry the program holds, and the choice runs once the
//   other action has ended, selecting the entry of the same text (if the list still has it
//   and is enabled); the latest choice held wins;
// - adding entries never selects one; Clear leaves no selection (-1) and runs no handler.
// Everything else Qt would do on its own (selecting the first entry added, moving the
// selection when an entry goes) is kept out.

#include <QComboBox>

class DropDownList : public QComboBox
{
    Q_OBJECT
public:
    explicit DropDownList(QWidget *parent = nullptr);

    // The selected entry, -1 when none.
    int ListIndex() const { return currentIndex(); }
    // Selects `index` (-1 clears the selection) and runs Click. An index outside -1 ..
    // ListCount() - 1 changes nothing, runs nothing and returns false: for the caller that is
    // a run-time error.
    [[nodiscard]] bool SetListIndex(int index);

    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    // Text of the selected entry, empty when none.
    QString Text() const { return currentText(); }

    void AddItem(const QString &text);
    // Removes one entry. Removing the selected entry leaves no selection; the handler does
    // not run. Returns false for an index outside the list.
    [[nodiscard]] bool RemoveItem(int index);
    void Clear();

    // Shows these entries and this selection without running anything: how a list that
    // mirrors a model elsewhere follows it.
    void ShowEntries(const QStringList &entries, int index);

signals:
    // The selection handler: the user chose an entry, or code set ListIndex.
    void Click();

private:
    void UserChose(int index);
    void SelectChosen(int index, const QString &text);
    // The entry the program selected or took last, shown again while a choice is held.
    int m_programIndex = -1;
};
