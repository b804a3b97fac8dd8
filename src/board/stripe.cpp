/*
 * Prints the stripes in list order, so a later one covers an earlier one where they overlap;
 * firstRow greater than lastRow prints nothing.
 */
#include "board/stripe.h"

namespace figgleberry {

void drawStripes(Console& console, std::span<const Stripe> stripes) {
    for (const auto& stripe : stripes) {
        console.setColor(stripe.foreground, stripe.background);
        for (int row = stripe.firstRow; row <= stripe.lastRow; ++row) {
            console.locate(row, stripe.column);
            console.printLine(stripe.text.view());
        }
    }
}

}  // namespace figgleberry
