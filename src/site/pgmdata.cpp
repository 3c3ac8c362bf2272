/*
 * Creates the program's one site document, on the first initialisation only.
 */
#include "site/pgmdata.h"

namespace krn {

void TPgmData::Initialise()
{
    if (!fSiteFile)
        fSiteFile = NewRoot<TSiteFile>();
}

} // namespace krn
