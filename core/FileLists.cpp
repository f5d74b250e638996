#include "FileLists.h"

bool TFileLists::IsNotInMixList(const std::string& name) const
{
    return !Mix.ContainsName(name);
}

void TFileLists::AddSelectedToMix(const TRowList* from)
{
    if (!IsFileList(from))
        return;
    // A copy: the source may be the mix list itself.
    for (TFileRow& row : from->SelectedRows())
        if (IsNotInMixList(row.Name))
            Mix.Add(std::move(row));
}

void TFileLists::DeleteSelected(TRowList* list)
{
    if (IsFileList(list))
        list->DeleteSelected();
}

void TFileLists::SelectAll(TRowList* list)
{
    if (IsFileList(list))
        list->SelectAll();
}

bool TFileLists::IsFileList(const TRowList* list) const
{
    return list == &Current || list == &Mix;
}
