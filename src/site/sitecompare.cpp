/*
 * Finds the values in which a panel differs from a site document by walking two property trees in
 * step: a panel copy of the document after a load, and the document itself. CompareWithPanel puts
 * the document in the framework's comparing mode. TComparer::Walk then recurses over matching
 * children and keeps the path from the root in fPath. Each leaf dirty in the copy is written into
 * the document, where it lands as the value on the device. A leaf whose document value then
 * differs from that device value becomes a TSiteDifference, whose page, section and item text
 * Describe derives from the path alone.
 */
#include "site/sitecompare.h"

#include "framework/sigcompoundproperty.h"
#include "framework/sigpropertylist.h"
#include "framework/sigstrings.h"
#include "site/sitefile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace krn {

namespace {

// Page indexes of the main window.
constexpr int kLoopSummaryPage = 0;
// Pages 1 and 2 show Loop 1 and Loop 2; Describe writes those numbers directly.
constexpr int kZonePage = 3;
constexpr int kGroupPage = 4;
constexpr int kSetPage = 5;
constexpr int kSitePage = 6;
constexpr int kCEPage = 7;
constexpr int kNetworkPage = 8;

// Leaves that are no part of what the panel holds.
bool Ignored(std::string_view pName)
{
    // Matched by exact name at any depth of the walk, so a record with one of these names is
    // skipped with everything below it.
    static constexpr std::array<std::string_view, 6> kIgnored = {
        "Type Changed", "Has Base Sounder", "MainVersion", "Loop1", "Loop2", "FrontPanel"};
    return std::find(kIgnored.begin(), kIgnored.end(), pName) != kIgnored.end();
}

// One step of the path from the document root: the panel node, its property name and its index
// text, which is empty for properties that are not array elements.
struct TStep {
    const TSigBaseProperty* Node;
    std::string Name;
    std::string Index;
};

int IndexNumber(const std::string& pIndex)
{
    return TryStrToInt(pIndex).value_or(0);
}

// The element of an array child ("Item( 3 )") as the engineer counts it.
std::string Element(const TStep& pArray, const TStep& pItem)
{
    // Shared data and sub-names count from 1, the rest use the stored index; zone sets 17 and 18
    // are the panel relays, so "Zone Sets" item 17 reads "Panel relay 1" and item 5 reads "Set 5".
    const int i = IndexNumber(pItem.Index);
    if (pArray.Name == "Shared Data")
        return "Shared Data " + IntToStr(i + 1);
    if (pArray.Name == "SubName")
        return "Sub-name " + IntToStr(i + 1);
    if (pArray.Name == "Groups")
        return "Group " + IntToStr(i);
    if (pArray.Name == "Zone Sets")
        return i == 17 || i == 18 ? "Panel relay " + IntToStr(i - 16) : "Set " + IntToStr(i);
    if (pArray.Name == "Dependencies")
        return "Dependency " + IntToStr(i);
    return pArray.Name + " " + IntToStr(i);
}

// Section, item and page of a leaf reached by pPath (from the document's root, the root excluded).
TSiteDifference Describe(const std::vector<TStep>& pPath)
{
    TSiteDifference d;
    const std::string& top = pPath.front().Name;
    const std::string& leaf = pPath.back().Name;
    // Names the steps from position from onward, joined by ": ". For Zone List, Zone 5, Groups,
    // Item 3 and from 2, "Groups" is dropped because an indexed Item follows it, and the Item
    // reads "Group 3" through Element.
    auto joined = [&](std::size_t from) {
        std::string item;
        for (std::size_t k = from; k < pPath.size(); ++k) {
            const TStep& s = pPath[k];
            std::string part;
            if (!s.Index.empty() && k > 0 && s.Name == "Item")
                part = Element(pPath[k - 1], s);
            else if (!s.Index.empty())
                part = s.Name + " " + s.Index;
            else
                part = s.Name;
            // An array's own name is said by its elements.
            if (k + 1 < pPath.size() && pPath[k + 1].Name == "Item" && !pPath[k + 1].Index.empty())
                continue;
            item += (item.empty() ? "" : ": ") + part;
        }
        return item;
    };
    if (top == "Loop 1" || top == "Loop 2") {
        d.Section = top;
        d.Page = top == "Loop 1" ? 1 : 2;
        // Devices count from 1: a device stored at index 11 reads "Device 12: " followed by the
        // steps below its element.
        if (pPath.size() >= 3 && pPath[1].Name == "Device")
            d.Item = "Device " + IntToStr(IndexNumber(pPath[2].Index) + 1) + ": " + joined(3);
        else
            d.Item = joined(1);
    } else if (top == "Zone List") {
        // Group and set values live under the zones, so a path through "Groups" or "Zone Sets"
        // goes to that page instead of the zone page; "Groups" wins when both appear.
        const bool group = std::any_of(pPath.begin(), pPath.end(), [](const TStep& s) { return s.Name == "Groups"; });
        const bool set = std::any_of(pPath.begin(), pPath.end(), [](const TStep& s) { return s.Name == "Zone Sets"; });
        d.Section = group ? "Groups" : set ? "Sets" : "Zones";
        d.Page = group ? kGroupPage : set ? kSetPage : kZonePage;
        d.Item = pPath.size() >= 2 ? "Zone " + pPath[1].Index + ": " + joined(2) : joined(1);
    } else if (top == "Group List") {
        const bool sets = pPath.size() >= 2 && pPath[1].Name == "Output Set";
        d.Section = sets ? "Sets" : "Groups";
        d.Page = sets ? kSetPage : kGroupPage;
        // The item always ends in ": Name" whatever the leaf; a path shorter than three steps
        // leaves the index empty.
        d.Item = (sets ? "Set " : "Group ") + (pPath.size() >= 3 ? pPath[2].Index : std::string()) + ": Name";
    } else if (top == "C_E Table") {
        d.Section = "Cause and effect";
        d.Page = kCEPage;
        if (pPath.size() >= 4 && pPath[1].Name == "C_E Array")
            d.Item = "Rule " + pPath[2].Index + ": Element " + pPath[3].Index;
        else if (pPath.size() >= 3 && pPath[1].Name == "Time Events")
            d.Item = "Timer T" + pPath[2].Index;
        else
            d.Item = joined(1);
    } else if (top == "Repeater List" || top == "KRN Network") {
        d.Section = "Network";
        d.Page = kNetworkPage;
        if (pPath.size() >= 4 && !pPath[2].Index.empty())
            d.Item = pPath[1].Name + " " + pPath[2].Index + ": " + joined(3);
        else
            d.Item = joined(1);
    } else {
        static const std::array<std::string_view, 7> kGroupPageFields = {
            "Intermittent Tone",   "Continuous Tone",  "PhasedDelay",   "PanelSounder1_Group",
            "PanelSounder2_Group", "ReSound_Function", "SoundersPulsed"};
        static const std::array<std::string_view, 5> kSummaryFields = {"MCP_Delay", "Detector_Delay", "IO_Delay",
                                                                       "Loop Count", "System Type"};
        // Any other top is a site value; its page depends on the leaf name, and its item starts
        // with the top itself because joined begins at 0.
        d.Section = "Site";
        d.Page = kSitePage;
        if (std::find(kGroupPageFields.begin(), kGroupPageFields.end(), leaf) != kGroupPageFields.end())
            d.Page = kGroupPage;
        else if (std::find(kSummaryFields.begin(), kSummaryFields.end(), leaf) != kSummaryFields.end())
            d.Page = kLoopSummaryPage;
        else if (leaf == "Delay Timer")
            d.Page = kSetPage;
        else if (leaf == "InvestigationPeriod" || leaf == "InvestigationPeriod1")
            d.Page = kZonePage;
        d.Item = joined(0);
    }
    return d;
}

class TComparer {
public:
    TComparer(const TSiteFile& pDocument, std::vector<TSiteDifference>& pOut) : fDocument(pDocument), fOut(pOut) {}

    // Walks the panel copy and the document side by side; a leaf the load changed (dirty in the copy)
    // is recorded in the document as its value on the device.
    void Walk(const TSigCompoundProperty& pPanel, TSigCompoundProperty& pDocument)
    {
        // Children come in the panel copy's order; a child the document lacks, or that is a record
        // on one side and a leaf on the other, is passed over.
        for (int i = 0; i < pPanel.Count(); ++i) {
            const TSigBaseProperty* panel = pPanel.GetEntry(i);
            TSigBaseProperty* document = pDocument.Children().FindChild(panel->PropertyName(), panel->Index(), false);
            if (!document || Ignored(panel->PropertyName()))
                continue;
            // Pushed before Held and popped on every way out, so fPath always matches the current
            // depth when Held or Describe read it.
            fPath.push_back({panel, panel->PropertyName(), panel->Index()});
            if (!Held()) {
                fPath.pop_back();
                continue;
            }
            const TSigCompoundProperty* panelRecord = panel->AsCompound();
            TSigCompoundProperty* documentRecord = document->AsCompound();
            if (panelRecord && documentRecord) {
                Walk(*panelRecord, *documentRecord);
            } else if (!panelRecord && !documentRecord && panel->IsDirty()) {
                document->SetValue(panel->Value()); // comparison mode: kept as the value on the device
                // Comparing mode leaves the document value in place, so inequality here means the
                // panel holds another value; equal values are still recorded on the device but
                // give no difference.
                if (document->Value() != document->ValueOnDevice()) {
                    TSiteDifference d = Describe(fPath);
                    d.DocumentValue = document->Value();
                    d.PanelValue = document->ValueOnDevice();
                    fOut.push_back(std::move(d));
                }
            }
            fPath.pop_back();
        }
    }

private:
    // Whether the panel holds what fPath leads to: the sub-names of a device that has no sub-addresses
    // are the document's alone (the panel keeps no name for them).
    bool Held() const
    {
        // Only a Loop, Device, element, SubName path is checked; the device address passed on is
        // the element index plus 1.
        if (fPath.size() < 4 || fPath[1].Name != "Device" || fPath[3].Name != "SubName")
            return true;
        // A top other than the two loops has no loop to ask, so the path counts as held.
        const TZYLLoop* loop = fPath[0].Name == "Loop 1"   ? fDocument.ZYLLoop1()
                               : fPath[0].Name == "Loop 2" ? fDocument.ZYLLoop2()
                                                           : nullptr;
        return !loop || loop->Has_SubAddresses(IndexNumber(fPath[2].Index) + 1);
    }

    const TSiteFile& fDocument;
    std::vector<TSiteDifference>& fOut;
    std::vector<TStep> fPath;
};

} // namespace

std::vector<TSiteDifference> CompareWithPanel(TSiteFile& pDocument, const TSiteFile& pPanel)
{
    std::vector<TSiteDifference> differences;
    // The previous load action is restored on both the normal and the exceptional way out, so the
    // document never stays in comparing mode.
    const TSigLoadAction before = pDocument.LoadingFromDevice();
    pDocument.SetLoadingFromDevice(TSigLoadAction::laComparingFromDevice);
    try {
        TComparer(pDocument, differences).Walk(pPanel, pDocument);
    } catch (...) {
        pDocument.SetLoadingFromDevice(before);
        throw;
    }
    pDocument.SetLoadingFromDevice(before);
    // A stable sort, so within a page the differences keep the order of the walk.
    std::stable_sort(differences.begin(), differences.end(),
                     [](const TSiteDifference& a, const TSiteDifference& b) { return a.Page < b.Page; });
    return differences;
}

} // namespace krn
