/*
 * Posts the shortfall message with both numbers as given; it compares nothing itself.
 */
#include "services/CoinsNotice.h"

#include <string>

#include "platform/core/Notice.h"

void CoinsNotice::tooFew(int price, int balance) {
    hv::Notice::post("Not enough coins: " + std::to_string(price) + " needed, you have " +
                     std::to_string(balance) + ".");
}
