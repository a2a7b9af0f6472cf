/*
 * Works out from the deal record and the table's settings which hands lie face up, keeping no
 * state. For a private deal in progress FaceUpHands starts with every hand down and each later
 * step only turns one up, so no step can undo another.
 */
#include "model/Visibility.h"

bool IsDealOver(const DealRecord& deal, bool isEnded)
{
    return isEnded || IsDealFinished(deal);
}

int DummyOf(const DealRecord& deal)
{
    // Four passes end an auction without a contract, so both tests come before ContractOf.
    if (!IsAuctionDone(deal) || IsPassedOut(deal))
        return noSeat;
    return (ContractOf(deal).declarer + 2) % 4;
}

int HoldingSeat(const DealRecord& deal, bool isEnded)
{
    if (IsDealOver(deal, isEnded))
        return noSeat;
    const int seat = SeatToAct(deal);
    return seat == DummyOf(deal) ? noSeat : seat;
}

std::array<bool, 4> FaceUpHands(const DealRecord& deal, const HandsShown& shown)
{
    std::array<bool, 4> faceUp{true, true, true, true};
    if (!shown.isPrivate || IsDealOver(deal, shown.isEnded))
        return faceUp;
    faceUp = {false, false, false, false};
    const int dummy = DummyOf(deal);
    if (dummy != noSeat && !deal.played.empty())
        faceUp[static_cast<unsigned>(dummy)] = true;
    if (shown.isClaimPending && dummy != noSeat)
        faceUp[static_cast<unsigned>((dummy + 2) % 4)] = true;
    const int holder = HoldingSeat(deal, shown.isEnded);
    // Ruling out noSeat first keeps it from being used as an index into robots, which has only
    // seats 0 to 3.
    if (shown.heldSeat != noSeat && shown.heldSeat == holder &&
        !shown.robots[static_cast<unsigned>(holder)])
        faceUp[static_cast<unsigned>(holder)] = true;
    const int person = LonePerson(shown.robots);
    if (person != noSeat)
        faceUp[static_cast<unsigned>(person)] = true;
    return faceUp;
}

int LonePerson(const std::array<bool, 4>& robots)
{
    int person = noSeat;
    for (int seat = 0; seat < 4; ++seat) {
        if (robots[static_cast<unsigned>(seat)])
            continue;
        // A second person settles it: there is no lone one.
        if (person != noSeat)
            return noSeat;
        person = seat;
    }
    return person;
}
