#pragma once

#include "framework/sigarrayproperty.h"
#include "site/zone.h"

namespace krn {

// The zones 0 to 40 of a site ("Zone List"). Zone 0's "Zone Sets" row is no output map: its element s
// (1 to 18) says whether output set or relay s is silenceable.
class TZoneList : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    // Zone i (0 to 40); "List index out of bounds (i)" when there is none.
    TZone* GetZone(int i) const;

    // Output set or relay s (1 to 18) is silenceable exactly when zone 0's set entry s holds 1;
    // setting writes 1, clearing 0.
    bool IsSilenceable(int s) const;
    void SetSilenceable(int s, bool Value);

    // Bulk actions of the group and set pages: write one state to groups 1 to 16, or to sets 1 to 18,
    // of zones 1 to 40. Zone 0 is never touched.
    void SetAllGroups(int State);
    void SetAllZoneSets(int State);

    // 41 zones with their defaults, zone 0 named "Use in Special C&E".
    void Clear() override;

    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

} // namespace krn
