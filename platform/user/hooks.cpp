#include "user/hooks.h"

namespace plat::user {

Hooks& hooks() {
    static Hooks h;
    return h;
}

}  // namespace plat::user
