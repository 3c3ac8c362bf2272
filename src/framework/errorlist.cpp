/*
 * Collects reading problems as owned records. Each record points back to its list so its text can
 * be translated through the list's hook. Add keeps a counter per severity and a first-seen list of
 * referenced objects in step with the records. RemoveWhere decrements the counters as it drops
 * records.
 */
#include "framework/errorlist.h"

#include <algorithm>

namespace krn {

std::string tError::DetailedErrorText() const
{
    // A record with no list falls back to the untranslated words.
    auto translate = [this](const std::string& s) { return fErrorList ? fErrorList->Translate(s) : s; };
    std::string r;
    switch (fSeverity) {
    case tErrorSeverity::es_Error:
        r = translate("Error") + " - ";
        break;
    case tErrorSeverity::es_Warning:
        r = translate("Warning") + " - ";
        break;
    case tErrorSeverity::es_Hint:
        r = translate("Hint") + " - ";
        break;
    case tErrorSeverity::es_Default:
        break;
    }
    // A line or position of 0 counts as unknown and is left out.
    if (fErrorLine != 0)
        r += translate("Line") + " " + std::to_string(fErrorLine);
    if (fErrorPos != 0) {
        if (fErrorLine != 0)
            r += ", ";
        r += std::to_string(fErrorPos);
    }
    if (fErrorLine != 0 || fErrorPos != 0) {
        const std::size_t written = r.size();
        r += ":";
        if (written < 18)
            r.append(18 - written, ' ');
    }
    return r + fErrorText;
}

int& tErrorList::CounterOf(tErrorSeverity s)
{
    switch (s) {
    case tErrorSeverity::es_Error:
        return fErrorCount;
    case tErrorSeverity::es_Warning:
        return fWarningCount;
    case tErrorSeverity::es_Hint:
        return fHintCount;
    case tErrorSeverity::es_Default:
        break;
    }
    // es_Default, and any value outside the four cases, counts in fDefaultCount.
    return fDefaultCount;
}

void tErrorList::Add(tErrorSeverity pSeverity, int pLine, int pPos, const std::string& pText,
                     const TSigBaseProperty* pObject)
{
    // A problem met by every level of a nested read (the end of a file cut short) is listed once.
    if (!fItems.empty()) {
        // Only the last record is compared, so equal records separated by another record are both
        // kept.
        const tError& last = *fItems.back();
        if (last.fSeverity == pSeverity && last.fErrorLine == pLine && last.fErrorPos == pPos &&
            last.fErrorText == pText && last.fErrorObject == pObject)
            return;
    }
    auto e = std::make_unique<tError>();
    e->fErrorLine = pLine;
    e->fErrorPos = pPos;
    e->fErrorText = pText;
    e->fErrorObject = pObject;
    e->fSeverity = pSeverity;
    e->fErrorList = this;
    fItems.push_back(std::move(e));
    ++CounterOf(pSeverity);
    // fOnNewAdd fires only the first time an object appears in the list.
    if (pObject && std::find(fObjects.begin(), fObjects.end(), pObject) == fObjects.end()) {
        fObjects.push_back(pObject);
        if (fOnNewAdd)
            fOnNewAdd(pObject);
    }
}

void tErrorList::Add(tErrorSeverity pSeverity, int pLine, const std::string& pText, const TSigBaseProperty* pObject)
{
    Add(pSeverity, pLine, 0, pText, pObject);
}

void tErrorList::Add(int pLine, int pPos, const std::string& pText, const TSigBaseProperty* pObject)
{
    Add(tErrorSeverity::es_Default, pLine, pPos, pText, pObject);
}

void tErrorList::Add(int pLine, const std::string& pText, const TSigBaseProperty* pObject)
{
    Add(tErrorSeverity::es_Default, pLine, 0, pText, pObject);
}

void tErrorList::Clear()
{
    fItems.clear();
    fObjects.clear();
    fErrorCount = fWarningCount = fHintCount = fDefaultCount = 0;
}

void tErrorList::RemoveWhere(const std::function<bool(const tError&)>& pred)
{
    // remove_if applies the predicate once per record, so each removed record decrements its
    // counter exactly once.
    auto it = std::remove_if(fItems.begin(), fItems.end(), [&](const std::unique_ptr<tError>& e) {
        if (!pred(*e))
            return false;
        --CounterOf(e->fSeverity);
        return true;
    });
    fItems.erase(it, fItems.end());
}

void tErrorList::ClearHints()
{
    RemoveWhere([](const tError& e) { return e.fSeverity == tErrorSeverity::es_Hint; });
}

void tErrorList::ClearWarningsAndHints()
{
    RemoveWhere([](const tError& e) {
        return e.fSeverity == tErrorSeverity::es_Hint || e.fSeverity == tErrorSeverity::es_Warning;
    });
}

std::string tErrorList::Translate(const std::string& pText) const
{
    // Without a hook the text is returned unchanged.
    return fOnTranslate ? fOnTranslate(pText) : pText;
}

std::vector<std::string> tErrorList::Assign() const
{
    std::vector<std::string> r;
    r.reserve(fItems.size());
    for (const auto& e : fItems)
        r.push_back(e->DetailedErrorText());
    return r;
}

} // namespace krn
