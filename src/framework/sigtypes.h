#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace krn {

class TSigBaseProperty;
class TSigCompoundProperty;
class TSigFileProperty;
class tErrorList;

// What device transfer is in progress; held at the root.
enum class TSigLoadAction : std::uint8_t { laNone, laLoadingFromDevice, laComparingFromDevice };

// Whether a property takes part in the comparison with the device.
enum class TValueOnDeviceChecked : std::uint8_t { vod_SameAsEnabled, vod_FALSE, vod_TRUE };

// The kinds of undo record a change emits.
enum class TSigFileUndoAction : std::uint8_t {
    undoClear,
    undoUnClear,
    undoClearUndoList,
    undoValue,
    undoChangeMax,
    undoAdd,
    undoInsert2,
    undoDelete2,
    undoUndelete2,
    undoSelPos,
    undoSelLen,
    undoChangeActiveChild,
    undoMove,
    undoSwap2,
    undoPointer,
    undoSort,
    undoUnSort
};

using TSigOnChange = std::function<void(TSigBaseProperty* pChangedObject)>;
using TSigOnDirtyChange = std::function<void(TSigBaseProperty* pChangedObject, bool NewState)>;
using TSigOnUndoableAction =
    std::function<void(TSigBaseProperty* pObject, TSigFileUndoAction pUndoAction, const std::string& pUndoString)>;
using TTranslateValue = std::function<std::string(const std::string& Value)>;
using TOnGetBoolean = std::function<bool(const TSigBaseProperty* pProperty)>;
using TOnSigLoadLine = std::function<void(int pLine, int pLineCount)>;
using TSigOnIntegerChange = std::function<void(TSigBaseProperty* Sender, int NewVal)>;
using TSigOnActiveChildChange = std::function<void(TSigBaseProperty* Sender, int pNewChild)>;

// A file is a list of 8-bit text lines (Windows-1252, one char per byte).
using TSigLines = std::vector<std::string>;

} // namespace krn
