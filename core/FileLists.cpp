/*
 * Forwards each operation to a row list only when the pointer is the address of one of the two
 * members; null matches neither.
 */
#include "core/FileLists.h"

bool TFileLists::IsNotInMixList(const std::string& name)
{
    return !Mix.ContainsName(name);
}

void TFileLists::AddSelectedToMix(TRowList* from)
{
    if (!IsFileList(from))
        return;
    Mix.AddSelectedMissingFrom(*from);
}

void TFileLists::StartAddingSelectedToMix(TRowList* from)
{
    if (IsFileList(from))
        Mix.StartAddingSelectedMissingFrom(*from);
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

// Identity counts, not content: a copy with equal rows is refused.
bool TFileLists::IsFileList(const TRowList* list) const
{
    return list == &Current || list == &Mix;
}
