#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace krn {

class TSigBaseProperty;

enum class tErrorSeverity : std::uint8_t { es_Default, es_Error, es_Warning, es_Hint };

class tErrorList;

// One problem met while reading: where it was met, what it was, how serious it is.
struct tError {
    int fErrorLine = 0;
    int fErrorPos = 0;
    std::string fErrorText;
    const TSigBaseProperty* fErrorObject = nullptr; // not owned
    tErrorSeverity fSeverity = tErrorSeverity::es_Default;
    tErrorList* fErrorList = nullptr;

    // Severity word, line and position aligned to 18 characters, then the text.
    std::string DetailedErrorText() const;
};

// The problems collected while reading a document, with a counter per severity.
class tErrorList {
public:
    using TOnTranslate = std::function<std::string(const std::string&)>;
    using TOnNewAdd = std::function<void(const TSigBaseProperty* pObject)>;

    void Add(int pLine, int pPos, const std::string& pText, const TSigBaseProperty* pObject = nullptr);
    void Add(int pLine, const std::string& pText, const TSigBaseProperty* pObject = nullptr);
    void Add(tErrorSeverity pSeverity, int pLine, int pPos, const std::string& pText,
             const TSigBaseProperty* pObject = nullptr);
    void Add(tErrorSeverity pSeverity, int pLine, const std::string& pText, const TSigBaseProperty* pObject = nullptr);

    void Clear();
    void ClearHints();
    void ClearWarningsAndHints();

    int Count() const { return static_cast<int>(fItems.size()); }
    const tError& operator[](int i) const { return *fItems[static_cast<std::size_t>(i)]; }
    int ErrorCount() const { return fErrorCount; }
    int WarningCount() const { return fWarningCount; }
    int HintCount() const { return fHintCount; }
    int DefaultCount() const { return fDefaultCount; }

    // The distinct objects that errors refer to, each once, in first-seen order.
    const std::vector<const TSigBaseProperty*>& Objects() const { return fObjects; }

    void SetOnTranslate(TOnTranslate f) { fOnTranslate = std::move(f); }
    void SetOnNewAdd(TOnNewAdd f) { fOnNewAdd = std::move(f); }
    std::string Translate(const std::string& pText) const;

    // The detailed text of every record, in order.
    std::vector<std::string> Assign() const;

private:
    int& CounterOf(tErrorSeverity s);
    void RemoveWhere(const std::function<bool(const tError&)>& pred);

    std::vector<std::unique_ptr<tError>> fItems;
    std::vector<const TSigBaseProperty*> fObjects;
    int fErrorCount = 0;
    int fWarningCount = 0;
    int fHintCount = 0;
    int fDefaultCount = 0;
    TOnTranslate fOnTranslate;
    TOnNewAdd fOnNewAdd;
};

} // namespace krn
