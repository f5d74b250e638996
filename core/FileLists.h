#pragma once

#include "core/RowList.h"

#include <string>

// The two file lists of the window and the operations that move rows between
// them. An operation handed a list that is not one of these two does nothing,
// so a drag that started anywhere else has no effect.
class TFileLists {
public:
    TRowList Current; // the source folder's matching files
    TRowList Mix;     // the files to pack, in packing order

    bool IsNotInMixList(const std::string& name);
    void AddSelectedToMix(TRowList* from);
    // The same a slice at a time, driven by Mix.AddSomeMissing.
    void StartAddingSelectedToMix(TRowList* from);
    void DeleteSelected(TRowList* list);
    void SelectAll(TRowList* list);

private:
    bool IsFileList(const TRowList* list) const;
};
