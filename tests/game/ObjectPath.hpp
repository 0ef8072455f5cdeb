// An object by path from a root's name ("Parent/Child/..."), shown or hidden: the scene fixtures' lookup.
#pragma once

#include "tools/ObjectPath.hpp"

namespace tp::test {

using tp::FindByPath;

} // namespace tp::test
