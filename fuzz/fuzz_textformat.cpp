// Arbitrary bytes read as a document whose records have declared and generic children, then
// written and read again. Nothing may crash; failures are reported in the error list.
#include "framework/memoproperty.h"
#include "framework/sigarrayproperty.h"
#include "framework/sigbooleanproperty.h"
#include "framework/sigfileproperty.h"
#include "framework/sigintegerarray.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigobjectlist.h"
#include "framework/sigstringarray.h"
#include "framework/sigstrings.h"
#include "framework/sigtextfile.h"
#include "framework/sigtextproperty.h"

#include <cstddef>
#include <cstdint>

using namespace krn;

namespace {

// A record with a text, an integer and an integer array; the array's SetMax(7) gives the reader a
// bound on that child.
class TRecord : public TSigCompoundProperty {
public:
    TRecord(const std::string& pName, const std::string& pIndex, TSigCompoundProperty* pOwner)
        : TSigCompoundProperty(pName, pIndex, pOwner)
    {
        NewProperty<TSigTextProperty>("Name", this);
        NewProperty<TSigIntegerProperty>("Zone", this);
        auto* shared = NewProperty<TSigIntegerArray>("Shared Data", this);
        shared->SetMax(7);
    }
};

class TRecordArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;
    // Called for children the reader meets in the text; only a name SameText matches to "Item"
    // makes a record, any other name gets nullptr.
    TSigBaseProperty* CreateChild(const std::string& pName, const std::string& pIndex, const std::string&,
                                  const std::string&, tErrorList*, int, int) override
    {
        if (!SameText(pName, "Item"))
            return nullptr;
        return NewProperty<TRecord>("Item", pIndex, this);
    }
};

class TFuzzDocument : public TSigFileProperty {
public:
    TFuzzDocument() : TSigFileProperty("KRNTools")
    {
        // The array's items come through TRecordArray::CreateChild, so the input exercises created
        // children as well as declared ones.
        NewProperty<TRecordArray>("Zone List", this)->SetMax(3);
        NewProperty<TSigStringArray>("Names", this);
        NewProperty<TSigBooleanProperty>("DateEnabled", this);
        NewProperty<TMemoProperty>("Comments", this);
        // Generic children: an object list whose class is TRecord.
        NewProperty<TSigObjectList>("Buttons", &SigClassOf<TRecord>(), this);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TSigLines lines = SigSplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    auto doc = NewRoot<TFuzzDocument>();
    // Reads whatever the input holds; failures go to the document's error list.
    doc->LoadFromLines(lines);
    const TSigLines written = doc->SaveToLines();
    // A fresh document, so reading the written lines back starts from no state left by the first
    // load.
    auto again = NewRoot<TFuzzDocument>();
    again->LoadFromLines(written);
    return 0;
}
