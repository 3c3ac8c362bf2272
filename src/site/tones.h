#pragma once

#include "site/systemtype.h"

#include <string>
#include <vector>

namespace krn {

// The tones a site's IntermittentTone ("AlertTone") and ContinuousTone ("Evac Tone") index, from 0,
// for each protocol. Hochiki and VANT offer one list for both; Apollo offers 15 tone/message pairs,
// the primary tone of a pair being the evacuation tone and its secondary tone the alert tone (the
// alert selection follows the evacuation one). System Sensor and Nittan offer none.
std::vector<std::string> ContinuousToneNames(TSystemType pProtocol);
std::vector<std::string> IntermittentToneNames(TSystemType pProtocol);

} // namespace krn
