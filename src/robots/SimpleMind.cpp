/*
 * Builds a RobotMind from two stateless lambdas that need nothing beyond the deal and seat they
 * are handed.
 */
#include "robots/SimpleMind.h"

#include "model/HandRange.h"

#include <algorithm>

RobotMind SimpleMind()
{
    // claimIsSure stays empty, which RobotMind allows: this robot never claims.
    RobotMind mind;
    mind.chooseCall = [](const DealRecord& deal, int seat) {
        const bool isOpened = std::any_of(deal.calls.begin(), deal.calls.end(),
                                          [](const CallCode& call) { return call.level > 0; });
        if (!isOpened && FeaturesOf(deal.hands[static_cast<unsigned>(seat)]).points >= 14)
            return CallCode(3, 4);
        return passCall;
    };
    mind.chooseCard = [](const DealRecord& deal, int /*seat*/) {
        // The hand is that of SeatToAct, since declarer also decides for dummy; with nothing
        // playable the result stays noCardId.
        CardId lowest = noCardId;
        for (CardId card : HeldCards(deal, SeatToAct(deal)))
            if (CanPlay(deal, card) && (lowest == noCardId || card < lowest))
                lowest = card;
        return lowest;
    };
    return mind;
}
