// The modifier keys held as the loop delivers key messages: the loop tells
// each message it takes from the queue, before anyone sees it, so that a
// handler reads what was held when its own key went down.
#pragma once

#include "platform/loop/message_loop.h"

namespace plat::input::detail {

void noteDelivered(const Message& m);

}  // namespace plat::input::detail
