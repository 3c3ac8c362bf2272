/*
 * Builds each protocol's tone name list. The shared ToneNames switch returns Hochiki's fixed list,
 * 31 VANT messages or 15 Apollo pairs labelled with the part passed in, and an empty list for
 * System Sensor and Nittan. The two public functions differ only in passing "Primary" or
 * "Secondary".
 */
#include "site/tones.h"

#include "framework/sigstrings.h"

namespace krn {

namespace {

std::vector<std::string> HochikiTones()
{
    return {"925Hz/628Hz @ 2Hz",
            "925Hz Continous",
            "628Hz Continous",
            "French 554Hz 100ms/440Hz 400ms",
            "Swedish 660Hz 150ms On/Off",
            "925Hz 150ms On/600ms Off",
            "670Hz 250ms/845Hz 375ms"};
}

std::vector<std::string> VANTTones()
{
    std::vector<std::string> tones;
    // Names run M1 to M31, so list index 0 is "Tone/Message M1".
    for (int m = 1; m <= 31; ++m)
        tones.push_back("Tone/Message M" + IntToStr(m));
    return tones;
}

std::vector<std::string> ApolloPairs(const char* pPart)
{
    std::vector<std::string> tones;
    for (int p = 1; p <= 15; ++p)
        tones.push_back("Tone/Message Pair " + IntToStr(p) + " " + pPart);
    return tones;
}

std::vector<std::string> ToneNames(TSystemType pProtocol, const char* pApolloPart)
{
    switch (pProtocol) {
    case TSystemType::stHochikiLoop:
        return HochikiTones();
    case TSystemType::stApolloLoop:
        return ApolloPairs(pApolloPart);
    case TSystemType::stVANTLoop:
        return VANTTones();
    case TSystemType::stSysSensorLoop:
    case TSystemType::stNittanLoop:
        break;
    }
    // Protocols without tones get an empty list, as does any value the switch does not name.
    return {};
}

} // namespace

std::vector<std::string> ContinuousToneNames(TSystemType pProtocol)
{
    return ToneNames(pProtocol, "Primary");
}

std::vector<std::string> IntermittentToneNames(TSystemType pProtocol)
{
    return ToneNames(pProtocol, "Secondary");
}

} // namespace krn
