#include "model/BiddingSystem.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// What an entry asks of the caller's shape beyond its suit lengths. Only
// BALANCED narrows the range the call tells; the others steer the robot's
// choice among entries that would fit.
enum Shape {
    SHAPE_ANY,
    SHAPE_BALANCED,     // no singleton or void, at most one doubleton
    SHAPE_LONGEST,      // the bid's suit is as long as any other
    SHAPE_DIAMONDS,     // more diamonds than clubs, or 4-4 and longer in the minors
    SHAPE_SPADES_FIRST, // at least as many spades as hearts
    SHAPE_TAKEOUT,      // three or more in every suit but the opponents'
    SHAPE_FOUR_MAJOR,   // four or more hearts or spades
    SHAPE_ACES_0_4,     // Blackwood's answers
    SHAPE_ACES_1,
    SHAPE_ACES_2,
    SHAPE_ACES_3,
    SHAPE_SLAM_ACES,   // the partnership misses at most one ace after Blackwood's answer
    SHAPE_LOSERS_5,    // at most 5 losers by the losing-trick count (with a fit found)
    SHAPE_LOSERS_6,    // at most 6 losers
    SHAPE_LOSERS_7,    // at most 7 losers
    SHAPE_LOSERS_8,    // at most 8 losers
    SHAPE_SLAM_LOSERS, // twelve tricks by the losing-trick count: 24 less the caller's losers
                       // and the losers partner's points suggest
};

// How an entry counts the caller's strength: high-card points alone, or
// with points for shape added (at most `ShapeAllowance` of them). A counted
// entry's points are in that count; the range it tells holds the high-card
// points such a count allows (its least lowered by the allowance).
enum Count {
    COUNT_HCP,
    COUNT_TOTAL,   // total points: one more for each card beyond four in a suit
    COUNT_SUPPORT, // support points for the bid's suit: shortness (with four trumps a void 5,
                   // a singleton 3, a doubleton 1; with three 3, 2, 1) and one for a fifth trump
    COUNT_OPENING, // the rule of 20: one more when the points and the two longest suits' cards
                   // make 20 or more
};

// One line of the system. The context is the auction from its first bid or
// double on (leading passes left out), call by call, the caller's call being
// next; "" is the opening seat and a leading "..." lets any calls come before
// the rest. Calls are "P", "X", "XX" or a level and a strain: C D H S N, or a
// suit variable bound where it first appears and read the same later on:
//   x any suit; M a major, m a minor; O the major other than M;
//   y, z any suit not yet bound; u a suit below x (or M, or m), h one above (not yet bound);
//   F the suit the caller and partner have both bid (bound before matching).
// Lengths are "<suit><least>+", "<suit><least>-<most>" or "<suit><exact>",
// e.g. "x5+ O0-3"; points are high-card points unless the entry counts shape
// (`count`). Several entries may make the same call in a context: the
// robot takes the first that fits its hand, and the call means all of them.
struct Entry {
    const char* context;
    const char* call;
    int minPoints;
    int maxPoints;
    const char* lengths;
    Shape shape;
    bool isForcing;
    const char* label;
    int minTotal = 0; // the caller's points and partner's least shown, together
    Count count = COUNT_HCP;
};

// As an upper limit this means "no limit": PointsText then writes 22 to most as "22+ points".
constexpr int most = mostPoints;
// Forcing (partner must bid again) or not, short so that a line of the table stays one line.
constexpr bool F = true;
constexpr bool NF = false;

// Tried in this order: within a context the more specific calls come first,
// and the first entry that fits is the robot's call; the call's meaning is
// read from every entry that makes it (the first one's label leading).
const Entry systemTable[] = {
    // ---- Blackwood, wherever the partnership has agreed a suit ----
    {"...", "4N", 0, most, "F4+", SHAPE_ANY, F, "Blackwood, asks for aces", 33},
    {"...", "4N", 0, most, "F4+", SHAPE_SLAM_LOSERS, F, "Blackwood, asks for aces"},
    {"... 4N P", "5C", 0, most, "F0+", SHAPE_ACES_0_4, NF, "0 or 4 aces"},
    {"... 4N P", "5D", 0, most, "F0+", SHAPE_ACES_1, NF, "1 ace"},
    {"... 4N P", "5H", 0, most, "F0+", SHAPE_ACES_2, NF, "2 aces"},
    {"... 4N P", "5S", 0, most, "F0+", SHAPE_ACES_3, NF, "3 aces"},
    {"... 4N P 5x P", "6F", 0, most, "", SHAPE_SLAM_ACES, NF, "to play"},
    {"... 4N P 5x P", "5F", 0, most, "", SHAPE_ANY, NF, "two aces missing, to play"},

    // ---- Openings ----
    {"", "2C", 22, most, "", SHAPE_ANY, F, "strong, artificial"},
    {"", "2N", 20, 21, "", SHAPE_BALANCED, NF, ""},
    {"", "1N", 15, 17, "", SHAPE_BALANCED, NF, ""},
    {"", "1S", 12, 21, "S5+", SHAPE_LONGEST, NF, "", 0, COUNT_OPENING},
    {"", "1H", 12, 21, "H5+", SHAPE_LONGEST, NF, "", 0, COUNT_OPENING},
    {"", "1D", 12, 21, "D3+", SHAPE_DIAMONDS, NF, ""},
    {"", "1C", 12, 21, "C3+", SHAPE_ANY, NF, ""},
    {"", "1C", 12, 21, "", SHAPE_ANY, NF, "no five-card major"},
    {"", "4M", 5, 11, "M8+", SHAPE_ANY, NF, "preempt"},
    {"", "3x", 5, 10, "x7+", SHAPE_ANY, NF, "preempt"},
    {"", "2S", 5, 10, "S6", SHAPE_ANY, NF, "weak two"},
    {"", "2H", 5, 10, "H6", SHAPE_ANY, NF, "weak two"},
    {"", "2D", 5, 10, "D6", SHAPE_ANY, NF, "weak two"},
    {"", "P", 0, 11, "", SHAPE_ANY, NF, "no opening"},

    // ---- After 1NT ----
    {"1N P", "2H", 0, most, "S5+", SHAPE_ANY, F, "transfer to spades"},
    {"1N P", "2D", 0, most, "H5+", SHAPE_ANY, F, "transfer to hearts"},
    {"1N P", "2C", 8, most, "", SHAPE_FOUR_MAJOR, F, "Stayman, asks for a four-card major"},
    {"1N P", "3N", 9, 14, "", SHAPE_ANY, NF, "to play"},
    {"1N P", "2N", 8, 8, "", SHAPE_ANY, NF, "invitational"},
    {"1N P", "6N", 17, 19, "", SHAPE_BALANCED, NF, "to play"},
    {"1N P", "4N", 15, 16, "", SHAPE_BALANCED, NF, "invites six no-trump"},
    {"1N P", "P", 0, 7, "", SHAPE_ANY, NF, ""},
    {"1N P 2C P", "2H", 0, most, "H4+", SHAPE_ANY, NF, "four hearts"},
    {"1N P 2C P", "2S", 0, most, "S4+ H0-3", SHAPE_ANY, NF, "four spades"},
    {"1N P 2C P", "2D", 0, most, "H0-3 S0-3", SHAPE_ANY, NF, "no four-card major"},
    {"1N P 2D P", "2H", 0, most, "H2+", SHAPE_ANY, NF, "accepts the transfer"},
    {"1N P 2H P", "2S", 0, most, "S2+", SHAPE_ANY, NF, "accepts the transfer"},
    {"1N P 2C P 2M P", "4M", 9, 15, "M4+", SHAPE_ANY, NF, "to play"},
    {"1N P 2C P 2M P", "3M", 8, 8, "M4+", SHAPE_ANY, NF, "invitational"},
    {"1N P 2C P 2x P", "3N", 9, 15, "", SHAPE_ANY, NF, "to play"},
    {"1N P 2C P 2x P", "2N", 8, 8, "", SHAPE_ANY, NF, "invitational"},
    {"1N P 2D P 2H P", "4H", 9, 15, "H6+", SHAPE_ANY, NF, "to play", 0, COUNT_TOTAL},
    {"1N P 2D P 2H P", "3H", 8, 8, "H6+", SHAPE_ANY, NF, "invitational", 0, COUNT_TOTAL},
    {"1N P 2D P 2H P", "3N", 9, 15, "H5", SHAPE_ANY, NF, "choice of games"},
    {"1N P 2D P 2H P", "2N", 8, 8, "H5", SHAPE_ANY, NF, "invitational"},
    {"1N P 2D P 2H P", "P", 0, 7, "H5+", SHAPE_ANY, NF, ""},
    {"1N P 2H P 2S P", "4S", 9, 15, "S6+", SHAPE_ANY, NF, "to play", 0, COUNT_TOTAL},
    {"1N P 2H P 2S P", "3S", 8, 8, "S6+", SHAPE_ANY, NF, "invitational", 0, COUNT_TOTAL},
    {"1N P 2H P 2S P", "3N", 9, 15, "S5", SHAPE_ANY, NF, "choice of games"},
    {"1N P 2H P 2S P", "2N", 8, 8, "S5", SHAPE_ANY, NF, "invitational"},
    {"1N P 2H P 2S P", "P", 0, 7, "S5+", SHAPE_ANY, NF, ""},
    {"1N P 2N P", "3N", 16, 17, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"1N P 4N P", "6N", 16, 17, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"1N P 4N P", "P", 15, 15, "", SHAPE_ANY, NF, "declines the invitation"},
    {"1N P 2N P", "P", 0, 15, "", SHAPE_ANY, NF, "declines the invitation"},
    {"1N P 2C P 2M P 3M P", "4M", 16, 17, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"1N P 2C P 2x P 2N P", "4S", 16, 17, "S4+", SHAPE_ANY, NF, "accepts, four spades"},
    {"1N P 2C P 2x P 2N P", "3N", 16, 17, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"2N P", "3C", 5, most, "", SHAPE_FOUR_MAJOR, F, "Stayman, asks for a four-card major"},
    {"2N P", "7N", 17, most, "", SHAPE_BALANCED, NF, "to play"},
    {"2N P", "6N", 13, 16, "", SHAPE_BALANCED, NF, "to play"},
    {"2N P", "4N", 11, 12, "", SHAPE_BALANCED, NF, "invites six no-trump"},
    {"2N P", "3N", 4, 12, "", SHAPE_ANY, NF, "to play"},
    {"2N P", "P", 0, 3, "", SHAPE_ANY, NF, ""},
    {"2N P 3C P", "3H", 0, most, "H4+", SHAPE_ANY, NF, "four hearts"},
    {"2N P 3C P", "3S", 0, most, "S4+ H0-3", SHAPE_ANY, NF, "four spades"},
    {"2N P 3C P", "3D", 0, most, "H0-3 S0-3", SHAPE_ANY, NF, "no four-card major"},
    {"2N P 3C P 3M P", "6M", 11, 16, "M4+", SHAPE_ANY, NF, "to play"},
    {"2N P 3C P 3M P", "4M", 5, 10, "M4+", SHAPE_ANY, NF, "to play"},
    {"2N P 3C P 3x P", "3N", 5, 10, "", SHAPE_BALANCED, NF, "to play"},
    {"2N P 4N P", "6N", 21, 21, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"2N P 4N P", "P", 20, 20, "", SHAPE_ANY, NF, "declines the invitation"},

    // ---- Strong 2♣ ----
    {"2C P", "2D", 0, 7, "", SHAPE_ANY, F, "waiting, artificial"},
    {"2C P", "2N", 8, most, "", SHAPE_BALANCED, F, "positive"},
    {"2C P", "2M", 8, most, "M5+", SHAPE_ANY, F, "positive"},
    {"2C P", "3m", 8, most, "m5+", SHAPE_ANY, F, "positive"},
    {"2C P", "2D", 8, most, "", SHAPE_ANY, F, "waiting, artificial"},
    {"2C P 2D P", "2N", 22, 24, "", SHAPE_BALANCED, NF, ""},
    {"2C P 2D P", "3N", 25, 27, "", SHAPE_BALANCED, NF, ""},
    {"2C P 2D P", "4N", 28, 30, "", SHAPE_BALANCED, NF, "invites six no-trump"},
    {"2C P 2D P", "6N", 31, 36, "", SHAPE_BALANCED, NF, "to play"},
    {"2C P 2D P", "7N", 37, most, "", SHAPE_ANY, NF, "to play"},
    {"2C P 2D P", "2M", 22, most, "M5+", SHAPE_LONGEST, F, ""},
    {"2C P 2D P", "3m", 22, most, "m5+", SHAPE_LONGEST, F, ""},
    {"2C P 2D P", "2N", 22, most, "", SHAPE_ANY, NF, "no other call fits"},
    {"2C P 2N P", "6N", 25, 30, "", SHAPE_BALANCED, NF, "to play"},
    {"2C P 2N P", "4N", 24, 24, "", SHAPE_BALANCED, NF, "invites six no-trump"},
    {"2C P 2N P", "3N", 22, 23, "", SHAPE_BALANCED, NF, ""},
    {"2C P 2N P 4N P", "6N", 9, most, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"2C P 2N P 4N P", "P", 8, 8, "", SHAPE_ANY, NF, "declines the invitation"},
    {"2C P 2N P 3N P", "6N", 10, most, "", SHAPE_ANY, NF, "to play"},
    {"2C P 2N P 3N P", "P", 8, 9, "", SHAPE_ANY, NF, ""},
    {"2C P 2D P 4N P", "6N", 3, most, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"2C P 2D P 4N P", "P", 0, 2, "", SHAPE_ANY, NF, "declines the invitation"},

    // ---- Responses to one of a major ----
    {"1M P", "2N", 13, most, "M4+", SHAPE_ANY, F, "Jacoby, game-forcing raise", 0, COUNT_SUPPORT},
    {"1M P", "3M", 10, 12, "M4+", SHAPE_ANY, NF, "limit raise, invitational", 0, COUNT_SUPPORT},
    {"1M P", "4M", 0, 9, "M5+", SHAPE_ANY, NF, "preemptive raise"},
    {"1M P", "2M", 6, 10, "M3+", SHAPE_ANY, NF, "simple raise", 0, COUNT_SUPPORT},
    {"1H P", "1S", 6, most, "S4+", SHAPE_ANY, F, ""},
    {"1M P", "3N", 13, 15, "M0-2", SHAPE_BALANCED, NF, "to play"},
    {"1M P", "2u", 10, most, "u5+", SHAPE_LONGEST, F, "two over one"},
    {"1M P", "2u", 10, most, "u4+", SHAPE_ANY, F, "two over one"},
    {"1M P", "1N", 6, 10, "", SHAPE_ANY, NF, ""},
    {"1M P", "1N", 6, 12, "", SHAPE_ANY, NF, ""},
    {"1M P", "P", 0, 5, "", SHAPE_ANY, NF, ""},

    // ---- Responses to one of a minor ----
    {"1m P", "1S", 6, most, "S5+", SHAPE_SPADES_FIRST, F, ""},
    {"1m P", "1H", 6, most, "H4+", SHAPE_ANY, F, ""},
    {"1m P", "1S", 6, most, "S4+", SHAPE_ANY, F, ""},
    {"1C P", "1D", 6, most, "D4+", SHAPE_ANY, F, ""},
    {"1D P", "2C", 10, most, "C4+", SHAPE_ANY, F, "two over one"},
    {"1m P", "3N", 16, 17, "H0-3 S0-3", SHAPE_BALANCED, NF, "to play"},
    {"1m P", "2N", 13, 15, "H0-3 S0-3", SHAPE_BALANCED, F, ""},
    {"1m P", "3m", 10, 12, "m5+", SHAPE_ANY, NF, "limit raise, invitational"},
    {"1m P", "2m", 6, 10, "m4+", SHAPE_ANY, NF, "simple raise"},
    {"1m P", "1N", 6, 10, "H0-3 S0-3", SHAPE_ANY, NF, ""},
    {"1m P", "P", 0, 5, "", SHAPE_ANY, NF, ""},

    // ---- Opener's rebid ----
    {"1x P 1y P", "4y", 19, most, "y4+", SHAPE_ANY, NF, "to play", 0, COUNT_SUPPORT},
    {"1x P 1y P", "3y", 16, 18, "y4+", SHAPE_ANY, NF, "invitational", 0, COUNT_SUPPORT},
    {"1x P 1y P", "2y", 12, 15, "y4+", SHAPE_ANY, NF, "raise", 0, COUNT_SUPPORT},
    {"1x P 1y P", "3u", 19, 21, "u4+", SHAPE_ANY, F, "jump shift, game forcing"},
    {"1x P 1y P", "3N", 19, 21, "y0-3", SHAPE_ANY, NF, "to play"},
    {"1x P 1y P", "1z", 12, 18, "z4+", SHAPE_ANY, NF, ""},
    {"1x P 1y P", "1N", 12, 14, "", SHAPE_BALANCED, NF, ""},
    {"1x P 1y P", "2N", 18, 19, "", SHAPE_BALANCED, NF, ""},
    {"1x P 1y P", "3x", 16, 18, "x6+", SHAPE_ANY, NF, "invitational"},
    {"1x P 1y P", "2x", 12, 15, "x6+", SHAPE_ANY, NF, ""},
    {"1x P 1y P", "2u", 12, 18, "u4+", SHAPE_ANY, NF, ""},
    {"1x P 1y P", "2x", 12, 21, "x5+", SHAPE_ANY, NF, ""},
    {"1x P 1y P", "1N", 12, 21, "", SHAPE_ANY, NF, "no other call fits"},
    {"1x P 1N P", "3N", 19, 21, "", SHAPE_ANY, NF, "to play"},
    {"1x P 1N P", "2N", 17, 18, "", SHAPE_BALANCED, NF, "invitational"},
    {"1x P 1N P", "2x", 12, 16, "x6+", SHAPE_ANY, NF, ""},
    {"1x P 1N P", "2u", 12, 18, "u4+", SHAPE_ANY, NF, ""},
    {"1x P 1N P", "P", 11, 16, "", SHAPE_ANY, NF, ""},
    {"1M P 2N P", "4M", 11, 14, "", SHAPE_ANY, NF, "minimum"},
    {"1M P 2N P", "3M", 15, most, "", SHAPE_ANY, F, "extra values"},
    {"1M P 2N P 3M P", "4M", 13, 15, "", SHAPE_ANY, NF, "to play"},
    {"1M P 2M P", "4M", 17, 21, "", SHAPE_ANY, NF, "to play"},
    {"1M P 2M P", "4M", 14, 21, "", SHAPE_LOSERS_5, NF, "to play, at most 5 losers"},
    {"1M P 2M P", "3M", 15, 16, "", SHAPE_ANY, NF, "invitational"},
    {"1M P 2M P", "P", 11, 14, "", SHAPE_ANY, NF, ""},
    {"1m P 2m P", "3N", 18, 21, "", SHAPE_BALANCED, NF, "to play"},
    {"1m P 2m P", "2N", 16, 17, "", SHAPE_BALANCED, NF, "invitational"},
    {"1m P 2m P", "P", 12, 15, "", SHAPE_ANY, NF, ""},
    {"1M P 2M P 3M P", "4M", 8, 10, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"1M P 2M P 3M P", "4M", 6, 7, "", SHAPE_LOSERS_8, NF, "accepts the invitation, at most 8 losers"},
    {"1M P 2M P 3M P", "P", 6, 7, "", SHAPE_ANY, NF, "declines the invitation"},
    {"1M P 3M P", "4M", 14, 21, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"1M P 3M P", "4M", 11, 13, "", SHAPE_LOSERS_6, NF, "accepts the invitation, at most 6 losers"},
    {"1M P 3M P", "P", 11, 13, "", SHAPE_ANY, NF, "declines the invitation"},
    {"1m P 3m P", "3N", 14, 21, "", SHAPE_ANY, NF, "accepts the invitation"},
    {"1m P 3m P", "P", 12, 13, "", SHAPE_ANY, NF, "declines the invitation"},
    {"1x P 2u P", "3u", 12, 21, "u4+", SHAPE_ANY, F, "raise"},
    {"1x P 2u P", "2x", 12, 21, "x6+", SHAPE_ANY, F, ""},
    {"1x P 2u P", "2N", 12, 14, "", SHAPE_BALANCED, F, ""},
    {"1x P 2u P", "3N", 15, 18, "", SHAPE_BALANCED, NF, ""},
    {"1x P 2u P", "2z", 12, 21, "z4+", SHAPE_ANY, F, ""},
    {"1x P 2u P", "2x", 12, 21, "", SHAPE_ANY, F, ""},
    {"1x P 2N P", "3N", 12, 21, "", SHAPE_ANY, NF, "to play"},

    // ---- Responder's rebid ----
    {"1x P 1y P 1N P", "3N", 13, 18, "", SHAPE_ANY, NF, "to play"},
    {"1x P 1y P 1N P", "2N", 11, 12, "", SHAPE_ANY, NF, "invitational"},
    {"1x P 1y P 1N P", "2y", 6, 10, "y6+", SHAPE_ANY, NF, "to play"},
    {"1x P 1y P 1N P", "P", 6, 10, "", SHAPE_ANY, NF, ""},
    {"1x P 1M P 2M P", "4M", 14, 18, "", SHAPE_ANY, NF, "to play"},
    {"1x P 1M P 2M P", "4M", 10, 13, "M5+", SHAPE_LOSERS_7, NF, "to play, at most 7 losers"},
    {"1x P 1y P 2y P", "3y", 11, 13, "", SHAPE_ANY, NF, "invitational"},
    {"1x P 1y P 2y P", "P", 6, 10, "", SHAPE_ANY, NF, ""},
    {"1x P 1y P 2x P", "3N", 13, 18, "", SHAPE_BALANCED, NF, "to play"},
    {"1M P 1y P 2M P", "4M", 13, 18, "M3+", SHAPE_ANY, NF, "to play"},
    {"1x P 1y P 2x P", "3x", 11, 12, "x3+", SHAPE_ANY, NF, "invitational"},
    {"1x P 1y P 2x P", "P", 6, 10, "", SHAPE_ANY, NF, ""},
    {"1x P 1y P 1z P", "4z", 13, 18, "z4+", SHAPE_ANY, NF, "to play"},
    {"1x P 1y P 1z P", "3z", 11, 12, "z4+", SHAPE_ANY, NF, "invitational"},
    {"1x P 1y P 1z P", "2z", 6, 10, "z4+", SHAPE_ANY, NF, "raise"},
    {"1x P 1y P 1z P", "3N", 13, 18, "", SHAPE_BALANCED, NF, "to play"},
    {"1x P 1y P 1z P", "2N", 11, 12, "", SHAPE_BALANCED, NF, "invitational"},
    {"1x P 1y P 1z P", "3y", 11, 12, "y6+", SHAPE_ANY, NF, "invitational"},
    {"1x P 1y P 1z P", "2y", 6, 10, "y6+", SHAPE_ANY, NF, ""},
    {"1x P 1y P 1z P", "1N", 6, 10, "", SHAPE_ANY, NF, ""},
    {"1x P 1y P 1z P", "2x", 6, 10, "x3+", SHAPE_ANY, NF, "preference"},
    {"1x P 1y P 1z P", "P", 6, 10, "", SHAPE_ANY, NF, ""},
    {"1x P 1y P 2u P", "3N", 13, 18, "", SHAPE_ANY, NF, "to play"},
    {"1x P 1y P 2u P", "2N", 11, 12, "", SHAPE_ANY, NF, "invitational"},
    {"1x P 1y P 2u P", "2h", 11, most, "h5+", SHAPE_ANY, F, "new suit"},
    {"1x P 1y P 2u P", "2x", 6, 10, "x3+", SHAPE_ANY, NF, "preference"},
    {"1x P 1y P 2u P", "2y", 6, 10, "y6+", SHAPE_ANY, NF, ""},
    {"1x P 1y P 2u P", "P", 6, 10, "", SHAPE_ANY, NF, ""},

    // ---- Weak twos and preempts: partner's answer ----
    {"2M P", "4M", 16, most, "M2+", SHAPE_ANY, NF, "to play"},
    {"2M P", "4M", 0, 15, "M4+", SHAPE_ANY, NF, "preemptive raise"},
    {"2M P", "3M", 0, 15, "M3+", SHAPE_ANY, NF, "preemptive raise"},
    {"2M P", "2N", 16, most, "", SHAPE_ANY, F, "asks for a feature"},
    {"2M P", "2z", 14, most, "z5+ M0-2", SHAPE_ANY, F, "new suit"},
    {"2M P", "3z", 14, most, "z6+ M0-2", SHAPE_ANY, F, "new suit"},
    {"2M P", "P", 0, 15, "", SHAPE_ANY, NF, ""},
    {"2D P", "3D", 0, 15, "D3+", SHAPE_ANY, NF, "preemptive raise"},
    {"2D P", "2N", 16, most, "", SHAPE_ANY, F, "asks for a feature"},
    {"2D P", "2z", 14, most, "z5+ D0-2", SHAPE_ANY, F, "new suit"},
    {"2D P", "3z", 14, most, "z6+ D0-2", SHAPE_ANY, F, "new suit"},
    {"2D P", "P", 0, 15, "", SHAPE_ANY, NF, ""},
    {"2M P 2N P", "3N", 8, 10, "", SHAPE_ANY, NF, "top of the range"},
    {"2M P 2N P", "3M", 5, 7, "", SHAPE_ANY, NF, "bottom of the range"},
    {"2D P 2N P", "3N", 8, 10, "", SHAPE_ANY, NF, "top of the range"},
    {"2D P 2N P", "3D", 5, 7, "", SHAPE_ANY, NF, "bottom of the range"},
    {"3M P", "4M", 14, most, "M2+", SHAPE_ANY, NF, "to play"},
    {"3x P", "3N", 17, most, "", SHAPE_ANY, NF, "to play"},
    {"3x P", "P", 0, 16, "", SHAPE_ANY, NF, ""},

    // ---- Overcalls ----
    {"1x", "1N", 15, 18, "x2+", SHAPE_BALANCED, NF, "strong"},
    {"1x", "X", 12, most, "x0-2", SHAPE_TAKEOUT, F, "takeout"},
    {"1x", "X", 17, most, "", SHAPE_ANY, NF, "strong"},
    {"1x", "2h", 6, 10, "h6+", SHAPE_ANY, NF, "weak jump overcall"},
    {"1x", "1z", 8, 16, "z5+", SHAPE_LONGEST, NF, "overcall"},
    {"1x", "2u", 10, 16, "u5+", SHAPE_LONGEST, NF, "overcall"},
    {"1x", "3z", 6, 10, "z7+", SHAPE_ANY, NF, "preempt"},
    {"1x", "P", 0, 16, "", SHAPE_ANY, NF, ""},
    {"1x P P", "X", 9, most, "x0-2", SHAPE_TAKEOUT, F, "takeout"},
    {"1x P P", "1N", 11, 14, "", SHAPE_BALANCED, NF, "balancing"},
    {"1x P P", "X", 17, most, "", SHAPE_ANY, NF, "strong"},
    {"1x P P", "1z", 7, 16, "z5+", SHAPE_ANY, NF, "balancing"},
    {"1x P P", "2u", 8, 16, "u5+", SHAPE_ANY, NF, "balancing"},
    {"1x P 2x", "2h", 9, 16, "h6+", SHAPE_LONGEST, NF, "overcall"},
    {"1x P 2x P P", "2h", 7, 16, "h6+", SHAPE_LONGEST, NF, "balancing"},
    {"1N", "X", 16, most, "", SHAPE_ANY, NF, "for penalty"},
    {"1N", "2z", 8, 15, "z6+", SHAPE_ANY, NF, "natural"},
    {"2x", "X", 13, most, "x0-2", SHAPE_TAKEOUT, F, "takeout"},
    {"2x", "2N", 15, 18, "x2+", SHAPE_BALANCED, NF, ""},
    {"2x", "X", 17, most, "", SHAPE_ANY, NF, "strong"},
    {"2x", "2z", 11, 17, "z5+", SHAPE_ANY, NF, "overcall"},
    {"2x", "3u", 12, 17, "u5+", SHAPE_ANY, NF, "overcall"},
    {"2x P P", "X", 13, most, "x0-2", SHAPE_TAKEOUT, F, "balancing, takeout"},
    {"2x P P", "2N", 15, 18, "x2+", SHAPE_BALANCED, NF, "balancing"},
    {"2x P P", "X", 17, most, "", SHAPE_ANY, NF, "strong"},
    {"2x P P", "2z", 11, 17, "z5+", SHAPE_ANY, NF, "balancing"},
    {"2x P P", "3u", 12, 17, "u5+", SHAPE_ANY, NF, "balancing"},
    {"3x", "X", 13, most, "x0-2", SHAPE_TAKEOUT, F, "takeout"},
    {"3x", "3N", 16, 20, "x2+", SHAPE_BALANCED, NF, "to play"},
    {"3x", "3z", 13, 18, "z5+", SHAPE_ANY, NF, "overcall"},
    {"3x P P", "X", 12, most, "x0-2", SHAPE_TAKEOUT, F, "balancing, takeout"},
    {"3x P P", "3N", 15, 19, "x2+", SHAPE_BALANCED, NF, "balancing"},
    {"3x P P", "3z", 11, 18, "z5+", SHAPE_ANY, NF, "balancing"},
    {"3x P P", "4u", 12, 18, "u6+", SHAPE_ANY, NF, "balancing"},

    // ---- Advancing ----
    {"1x X P", "P", 6, most, "x5+", SHAPE_ANY, NF, "for penalty"},
    {"1x X P", "2x", 13, most, "", SHAPE_ANY, F, "cue bid, game forcing"},
    {"1x X P", "1N", 6, 10, "x3+", SHAPE_BALANCED, NF, ""},
    {"1x X P", "2N", 11, 12, "x3+", SHAPE_BALANCED, NF, "invitational"},
    {"1x X P", "2h", 9, 12, "h4+", SHAPE_LONGEST, NF, "jump, invitational"},
    {"1x X P", "3u", 9, 12, "u5+", SHAPE_LONGEST, NF, "jump, invitational"},
    {"1x X P", "1z", 0, 8, "z4+", SHAPE_LONGEST, NF, ""},
    {"1x X P", "2u", 0, 8, "u4+", SHAPE_LONGEST, NF, ""},
    {"1x X P", "1z", 0, 8, "z3+", SHAPE_ANY, NF, ""},
    {"1x X P", "2u", 0, 12, "u3+", SHAPE_ANY, NF, ""},
    {"1x X 2x", "4M", 11, most, "M4+", SHAPE_LONGEST, NF, "to play"},
    {"1x X 2x", "2h", 5, 10, "h4+", SHAPE_LONGEST, NF, "competes"},
    {"1x X 2x", "3u", 6, 10, "u5+", SHAPE_LONGEST, NF, "competes"},
    {"1x X 3x", "4M", 11, most, "M4+", SHAPE_LONGEST, NF, "to play"},
    {"1x X 3x", "3h", 6, 10, "h5+", SHAPE_LONGEST, NF, "competes"},
    {"1x P P X P", "2x", 13, most, "", SHAPE_ANY, F, "cue bid, game forcing"},
    {"1x P P X P", "1N", 8, 12, "x3+", SHAPE_BALANCED, NF, ""},
    {"1x P P X P", "1z", 0, 12, "z4+", SHAPE_LONGEST, NF, ""},
    {"1x P P X P", "2u", 0, 12, "u4+", SHAPE_LONGEST, NF, ""},
    {"1x X P 1M P", "4M", 19, most, "M4+", SHAPE_ANY, NF, "to play", 0, COUNT_SUPPORT},
    {"1x X P 1M P", "3M", 17, 18, "M4+", SHAPE_ANY, NF, "invitational", 0, COUNT_SUPPORT},
    {"1x X P 1y P", "3N", 22, most, "x2+", SHAPE_BALANCED, NF, "to play"},
    {"1x X P 1y P", "2N", 19, 21, "x2+", SHAPE_BALANCED, NF, "invitational"},
    {"1x X P 1y P", "1N", 18, 18, "x2+", SHAPE_BALANCED, NF, "strong"},
    {"1x X P 1y P", "1h", 17, most, "h5+", SHAPE_ANY, NF, "strong"},
    {"1x X P 1y P", "2h", 17, most, "h5+", SHAPE_ANY, NF, "strong"},
    {"1x X P 1y P", "2z", 17, most, "z5+", SHAPE_ANY, NF, "strong"},
    {"1x X P 2u P", "3N", 19, most, "x2+", SHAPE_ANY, NF, "to play"},
    {"1x X P 2u P", "3u", 17, 18, "u4+", SHAPE_ANY, NF, "invitational"},
    {"1x X P 2u P", "2N", 18, 18, "x2+", SHAPE_BALANCED, NF, "invitational"},
    {"1x X P 2u P", "2z", 17, most, "z5+", SHAPE_ANY, NF, "strong"},
    {"2x X P", "3N", 12, most, "x3+", SHAPE_ANY, NF, "to play"},
    {"2x X P", "4h", 11, most, "h5+", SHAPE_ANY, NF, "to play"},
    {"2x X P", "2h", 0, 10, "h4+", SHAPE_LONGEST, NF, ""},
    {"2x X P", "3u", 0, 10, "u4+", SHAPE_LONGEST, NF, ""},
    {"2x X P", "3h", 11, most, "h4+", SHAPE_LONGEST, NF, "jump, invitational"},
    {"2x P P X P", "3N", 12, most, "x3+", SHAPE_ANY, NF, "to play"},
    {"2x P P X P", "4h", 11, most, "h5+", SHAPE_ANY, NF, "to play"},
    {"2x P P X P", "2h", 0, 10, "h4+", SHAPE_LONGEST, NF, ""},
    {"2x P P X P", "3u", 0, 10, "u4+", SHAPE_LONGEST, NF, ""},
    {"2x P P X P", "3h", 11, most, "h4+", SHAPE_LONGEST, NF, "jump, invitational"},
    {"3x X P", "3N", 11, most, "x3+", SHAPE_ANY, NF, "to play"},
    {"3x X P", "4M", 10, most, "M4+", SHAPE_LONGEST, NF, "to play"},
    {"3x X P", "3h", 0, 9, "h4+", SHAPE_LONGEST, NF, ""},
    {"3x X P", "4u", 0, 9, "u4+", SHAPE_LONGEST, NF, ""},
    {"3x P P X P", "3N", 11, most, "x3+", SHAPE_ANY, NF, "to play"},
    {"3x P P X P", "4M", 10, most, "M4+", SHAPE_LONGEST, NF, "to play"},
    {"3x P P X P", "3h", 0, 9, "h4+", SHAPE_LONGEST, NF, ""},
    {"3x P P X P", "4u", 0, 9, "u4+", SHAPE_LONGEST, NF, ""},
    {"1x 1y P", "3y", 11, 12, "y4+", SHAPE_ANY, NF, "invitational raise"},
    {"1x 1y P", "2y", 7, 10, "y3+", SHAPE_ANY, NF, "raise"},
    {"1x 1y P", "2x", 13, most, "y3+", SHAPE_ANY, F, "cue bid"},
    {"1x 1y P", "1N", 8, 11, "x2+", SHAPE_BALANCED, NF, ""},
    {"1x 1y P", "3N", 14, most, "x2+ y0-2", SHAPE_ANY, NF, "to play"},
    {"1x 1y P", "1z", 8, most, "z5+ y0-2", SHAPE_ANY, NF, "natural"},
    {"1x 1y P", "2z", 10, most, "z5+ y0-2", SHAPE_ANY, NF, "natural"},
    {"1x 1y P", "P", 0, 7, "", SHAPE_ANY, NF, ""},
    {"1x 2y P", "3y", 9, 12, "y3+", SHAPE_ANY, NF, "raise"},
    {"1x 2y P", "2z", 10, most, "z5+ y0-2", SHAPE_ANY, F, "new suit"},
    {"1x 2y P", "3z", 12, most, "z5+ y0-2", SHAPE_ANY, F, "new suit"},
    {"1x 2y P", "P", 0, 8, "", SHAPE_ANY, NF, ""},
    {"1x 1N P", "3N", 9, most, "", SHAPE_ANY, NF, "to play"},
    {"1x 1N P", "2N", 7, 8, "", SHAPE_ANY, NF, "invitational"},
    {"1x 1N P", "P", 0, 6, "", SHAPE_ANY, NF, ""},

    // ---- Opener again after the opponents' overcall ----
    {"1x 1y X P", "1z", 12, 16, "z4+", SHAPE_ANY, NF, ""},
    {"1x 1y X P", "1N", 12, 14, "y2+", SHAPE_BALANCED, NF, ""},
    {"1x 1y X P", "2z", 12, 16, "z4+", SHAPE_ANY, NF, ""},
    {"1x 1y X P", "2x", 12, 16, "x5+", SHAPE_ANY, NF, ""},
    {"1x 1y X P", "2N", 17, 19, "y2+", SHAPE_BALANCED, NF, "invitational"},
    {"1x 1y X P", "3z", 17, 21, "z4+", SHAPE_ANY, NF, "invitational"},
    {"1x 1y X P", "2z", 12, 21, "z3+", SHAPE_ANY, NF, ""},
    {"1x 1y X P", "2x", 12, 21, "", SHAPE_ANY, NF, ""},
    {"1x 1y P P", "X", 15, most, "y0-2", SHAPE_ANY, F, "reopening, takeout"},
    {"1x 1y P P", "2x", 12, 16, "x6+", SHAPE_ANY, NF, ""},
    {"1x 2y P P", "X", 15, most, "y0-2", SHAPE_ANY, F, "reopening, takeout"},
    {"1x 2y P P", "3x", 14, 18, "x6+", SHAPE_ANY, NF, ""},
    {"1x 2y P P", "P", 11, 21, "", SHAPE_ANY, NF, ""},

    // ---- Responder after an overcall or a double ----
    {"1m 1M", "1O", 6, most, "O5+", SHAPE_ANY, F, ""},
    {"1m 1M", "2O", 10, most, "O5+", SHAPE_ANY, F, "new suit"},
    {"1m 1M", "X", 6, most, "O4+", SHAPE_ANY, NF, "negative, four cards in the other major"},
    {"1C 1D", "X", 6, most, "H4+ S4+", SHAPE_ANY, NF, "negative, both majors"},
    {"1H 1S", "X", 6, most, "C4+ D4+", SHAPE_ANY, NF, "negative, both minors"},
    {"1x 1y", "2y", 11, most, "x3+", SHAPE_ANY, F, "cue bid, limit raise or better"},
    {"1x 1y", "3x", 7, 10, "x4+", SHAPE_ANY, NF, "preemptive raise"},
    {"1x 1y", "2x", 6, 10, "x3+", SHAPE_ANY, NF, "raise"},
    {"1x 1y", "1N", 8, 11, "y2+", SHAPE_BALANCED, NF, ""},
    {"1x 1y", "2N", 12, 14, "y2+", SHAPE_BALANCED, NF, ""},
    {"1x 1y", "1z", 6, most, "z5+", SHAPE_ANY, F, ""},
    {"1x 1y", "2z", 10, most, "z5+", SHAPE_ANY, F, "new suit"},
    {"1x 1y", "2u", 10, most, "u5+", SHAPE_ANY, F, ""},
    {"1x 1y", "X", 8, most, "", SHAPE_ANY, NF, "negative"},
    {"1x 1y", "P", 0, 7, "", SHAPE_ANY, NF, ""},
    {"1x 2y", "3x", 6, 10, "x4+", SHAPE_ANY, NF, "preemptive raise"},
    {"1x 2y", "2x", 6, 10, "x3+", SHAPE_ANY, NF, "raise"},
    {"1x 2y", "2N", 11, 12, "y2+", SHAPE_BALANCED, NF, "invitational"},
    {"1x 2y", "2z", 10, most, "z5+", SHAPE_ANY, F, "new suit"},
    {"1x 2y", "3u", 12, most, "u5+", SHAPE_ANY, F, "new suit"},
    {"1x 2y", "P", 0, 9, "", SHAPE_ANY, NF, ""},
    {"1x X", "XX", 10, most, "", SHAPE_ANY, NF, "ten or more points"},
    {"1x X", "3x", 3, 8, "x4+", SHAPE_ANY, NF, "preemptive raise"},
    {"1x X", "2x", 5, 9, "x3+", SHAPE_ANY, NF, "raise"},
    {"1x X", "1z", 6, 9, "z5+", SHAPE_ANY, NF, ""},
    {"1x X", "1N", 6, 9, "", SHAPE_BALANCED, NF, ""},
    {"1x X", "P", 0, 9, "", SHAPE_ANY, NF, ""},

};

// ---- The table's language ----

struct Token {
    enum Kind { PASS, DOUBLE, REDOUBLE, BID } kind = PASS;
    // Stays 0 for a pass, double or redouble; those are matched by kind and the strain is not
    // read.
    int level = 0;
    char strain = 'C'; // C D H S N, or a suit variable
};

// Limits on one suit, both inclusive. The suit is still a letter here, literal or variable, and
// becomes a suit number in RangeOf once the context has bound it.
struct Length {
    char suit;
    int least;
    int most;
};

struct Rule {
    // Points into systemTable, which lasts as long as the program, so a rule owns nothing of its
    // entry.
    const Entry* entry;
    // Set by a leading "..."; the context then has to match the end of the auction instead of the
    // whole of it.
    bool anyBefore;
    std::vector<Token> context;
    Token call;
    std::vector<Length> lengths;
};

// Reads one call of the table's language. A bid is a digit and a letter, so "5x" gives level 5 and
// strain 'x'; a word that is none of the fixed ones and shorter than two characters makes at()
// throw.
Token ParseToken(const std::string& word)
{
    Token token;
    if (word == "P")
        token.kind = Token::PASS;
    else if (word == "X")
        token.kind = Token::DOUBLE;
    else if (word == "XX")
        token.kind = Token::REDOUBLE;
    else {
        token.kind = Token::BID;
        token.level = word.at(0) - '0';
        token.strain = word.at(1);
    }
    return token;
}

// Reads one length: "S4+" gives spades 4 to 13, "H0-3" gives hearts 0 to 3 and "S6" gives exactly
// 6. The first character is the suit letter; std::stoi throws if no number follows it.
Length ParseLength(const std::string& word)
{
    // 13, a whole hand, is the upper limit that a "+" length keeps; LengthText recognises it as
    // open-ended.
    Length length{word.at(0), 0, 13};
    const std::string rest = word.substr(1);
    const std::size_t dash = rest.find('-');
    if (!rest.empty() && rest.back() == '+')
        length.least = std::stoi(rest.substr(0, rest.size() - 1));
    else if (dash != std::string::npos) {
        length.least = std::stoi(rest.substr(0, dash));
        length.most = std::stoi(rest.substr(dash + 1));
    } else
        length.least = length.most = std::stoi(rest);
    return length;
}

// The table in parsed form, in the table's own order, which the searches in FindRule and TableCall
// depend on because they stop at the first match.
const std::vector<Rule>& Rules()
{
    // A function-local static is built on the first call and reused after that, so a malformed
    // entry shows up as an exception the first time a meaning or a call is wanted, not at program
    // start.
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> parsed;
        for (const Entry& entry : systemTable) {
            Rule rule{&entry, false, {}, ParseToken(entry.call), {}};
            // Extraction splits at white space, so the empty context of the opening entries gives
            // no tokens and matches an auction of nothing but passes.
            std::istringstream context(entry.context);
            for (std::string word; context >> word;) {
                if (word == "...")
                    rule.anyBefore = true;
                else
                    rule.context.push_back(ParseToken(word));
            }
            std::istringstream lengths(entry.lengths);
            for (std::string word; lengths >> word;)
                rule.lengths.push_back(ParseLength(word));
            parsed.push_back(std::move(rule));
        }
        return parsed;
    }();
    return rules;
}

// Suits are numbered 0 to 3 from clubs up to spades, the order used for every length array here.
// -1 tells the callers that the letter is a suit variable.
int LiteralStrain(char letter)
{
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 1;
    case 'H':
        return 2;
    case 'S':
        return 3;
    case 'N':
        return noTrump;
    default:
        return -1;
    }
}

// The suits the variables stand for, -1 while unbound.
struct Bindings {
    // The position of a letter here is its index in the array below, so a new variable needs a
    // letter in this string, one more element and one more -1.
    static constexpr const char* names = "xyzMmOuhF";
    std::array<int, 9> suit{-1, -1, -1, -1, -1, -1, -1, -1, -1};

    // The letter must be one of those in names, since its offset is used as the index directly.
    int& operator[](char name) { return suit[std::strchr(names, name) - names]; }
    int Get(char name) const { return suit[std::strchr(names, name) - names]; }

    // The suit `letter` stands for (a literal's own), or -1 while unbound.
    int StrainOf(char letter) const
    {
        const int literal = LiteralStrain(letter);
        // The other major follows from M before O itself is bound: suits 2 and 3 add up to 5, so M
        // at hearts (2) gives spades (3) and the reverse. That lets a call such as "1O" after "1m
        // 1M" count as fixed in TableCall.
        if (letter == 'O' && Get('O') < 0 && Get('M') >= 0)
            return 5 - Get('M');
        return literal >= 0 ? literal : Get(letter);
    }

    // Whether a variable already stands for suit `s`, so that y, z, u and h bring in a new suit. F
    // is left out because it is set before matching starts: in 1♦ P 1♠ P 2♠ P it is already
    // spades, and counting it would stop y from binding to the 1♠ bid.
    bool IsBoundElsewhere(int s) const
    {
        for (const char* n = names; *n != '\0'; ++n)
            if (*n != 'O' && *n != 'F' && Get(*n) == s)
                return true;
        return false;
    }

    // The suit u and h are below or above: x, or else M, or else m.
    int Anchor() const { return Get('x') >= 0 ? Get('x') : Get('M') >= 0 ? Get('M') : Get('m'); }

    // Binds `letter` to `strain` if it may stand for it, or checks a bound one.
    bool Bind(char letter, int strain)
    {
        // Literals ignore the variable rules, and this is the one way a no-trump strain can match:
        // "1N" accepts no-trump here, while a variable refuses it just below.
        const int literal = LiteralStrain(letter);
        if (literal >= 0)
            return literal == strain;
        // Keeps variables to real suits, so "1y" does not match a 1NT bid.
        if (strain < 0 || strain > 3)
            return false;
        int& bound = (*this)[letter];
        // A variable seen before must stand for the same suit again: in "1M P 2M P" a 1♥ opening
        // makes 2♥ match and 2♠ fail.
        if (bound >= 0)
            return bound == strain;
        bool fits = true;
        switch (letter) {
        case 'M':
            fits = strain >= 2;
            break;
        case 'm':
            fits = strain <= 1;
            break;
        case 'O':
            // Needs M bound first, so in a context M has to appear before O does.
            fits = Get('M') >= 0 && strain == 5 - Get('M');
            break;
        case 'F':
            // F is set by MatchContext and not here. Left at -1 it matches no bid, which rules out
            // an entry that bids F when no suit is agreed.
            fits = false;
            break;
        case 'u':
            // A lower suit than the anchor needs the next level: after 1♥, "2u" can be clubs or
            // diamonds, the cheapest bid in that suit. Without any anchor bound, nothing fits.
            fits = Anchor() >= 0 && strain < Anchor() && !IsBoundElsewhere(strain);
            break;
        case 'h':
            // The counterpart of u: a higher suit could have been bid a level lower, so over 1♦
            // "2h" is a jump in hearts or spades.
            fits = Anchor() >= 0 && strain > Anchor() && !IsBoundElsewhere(strain);
            break;
        case 'y':
        case 'z':
            fits = !IsBoundElsewhere(strain);
            break;
        default:
            break;
        }
        // `bound` refers into the array, so a refused suit leaves the variable free for another
        // try.
        if (fits)
            bound = strain;
        return fits;
    }
};

// Compares one call with one token. For a bid the level is tested first, so a call at the wrong
// level binds nothing; a variable bound by an earlier token of a context that then fails stays
// bound, and callers start from fresh bindings for the next rule.
bool MatchToken(const Token& token, const CallCode& call, Bindings& bindings)
{
    switch (token.kind) {
    case Token::PASS:
        return call == passCall;
    case Token::DOUBLE:
        return call == doubleCall;
    case Token::REDOUBLE:
        return call == redoubleCall;
    case Token::BID:
        return call.level == token.level && bindings.Bind(token.strain, call.strain);
    }
    return false;
}

// The suit the seat making call `index` and its partner have both bid, the
// latest bid one; -1 for none.
int AgreedSuit(const std::vector<CallCode>& calls, std::size_t index)
{
    std::array<bool, 4> mine{}, partners{};
    int agreed = -1;
    // Stepping by two from the parity of `index` visits only the caller's own side. For index 6
    // that is calls 0, 2 and 4: call 2 is the caller's own, four calls back, and 0 and 4 are
    // partner's.
    for (std::size_t k = index % 2; k < index; k += 2) {
        const CallCode& c = calls[k];
        // Passes and doubles have no level of 1 or more, and no-trump names no suit to agree on.
        if (c.level < 1 || c.strain > 3)
            continue;
        const bool isMine = (index - k) % 4 == 0;
        (isMine ? mine : partners)[c.strain] = true;
        // Tested again at each suit bid of the side, so a later bid in another suit both have bid
        // replaces the earlier agreement.
        if (mine[c.strain] && partners[c.strain])
            agreed = c.strain;
    }
    return agreed;
}

// Whether the calls before `index` fit the rule's context; binds its variables.
bool MatchContext(const Rule& rule, const std::vector<CallCode>& calls, std::size_t index,
                  Bindings& bindings)
{
    // Clears what the caller passed in, so whatever an earlier attempt bound cannot leak into this
    // one.
    bindings = Bindings();
    // F has to be known before the tokens are compared, because an entry may use it and no token
    // can bind it.
    bindings['F'] = AgreedSuit(calls, index);
    // With P P 1♥ P before index 4, two passes are skipped and two calls are left, which "1M P"
    // matches with M as hearts. Position at the table is lost by this: an opening in third seat
    // reads the same as one by the dealer.
    std::size_t first = 0;
    while (first < index && calls[first] == passCall)
        ++first;
    const std::size_t count = index - first;
    const std::size_t wanted = rule.context.size();
    if (rule.anyBefore ? count < wanted : count != wanted)
        return false;
    // Lines the context up with the end of the auction. The count test above guarantees index is
    // at least wanted, so the unsigned subtraction cannot wrap. Without "..." the start equals the
    // first call after the leading passes.
    const std::size_t start = index - wanted;
    for (std::size_t k = 0; k < wanted; ++k)
        if (!MatchToken(rule.context[k], calls[start + k], bindings))
            return false;
    return true;
}

// Turns a rule's call into a real one with the suits bound so far. A bid on a variable still
// unbound gets strain -1, which TableCall refuses before it asks whether the call is legal.
CallCode CallOf(const Token& token, const Bindings& bindings)
{
    switch (token.kind) {
    case Token::PASS:
        return passCall;
    case Token::DOUBLE:
        return doubleCall;
    case Token::REDOUBLE:
        return redoubleCall;
    case Token::BID:
        return CallCode(token.level, bindings.StrainOf(token.strain));
    }
    return passCall;
}

int ShapeAllowance(Count count)
{
    return count == COUNT_HCP ? 0 : count == COUNT_OPENING ? 1 : count == COUNT_TOTAL ? 4 : 5;
}

// The caller's strength as `count` counts it, `trump` the suit of a raise.
int CountedPoints(Count count, const HandFeatures& hand, int trump)
{
    int extra = 0;
    if (count == COUNT_TOTAL)
        for (int length : hand.length)
            extra += std::max(0, length - 4);
    if (count == COUNT_OPENING) {
        std::array<int, 4> longest = hand.length;
        std::sort(longest.rbegin(), longest.rend());
        extra += std::max(0, hand.points + longest[0] + longest[1] - 19);
    }
    if (count == COUNT_SUPPORT && trump >= 0 && trump <= 3 && hand.length[trump] >= 3) {
        const int trumps = hand.length[trump];
        static const int withFour[3] = {5, 3, 1}, withThree[3] = {3, 2, 1};
        for (int suit = 0; suit < 4; ++suit)
            if (suit != trump && hand.length[suit] <= 2)
                extra += (trumps >= 4 ? withFour : withThree)[hand.length[suit]];
        extra += std::max(0, trumps - 4);
    }
    return hand.points + std::min(extra, ShapeAllowance(count));
}

// The range a rule tells, its variables bound; false when a length names an
// unbound variable (the rule does not apply).
bool RangeOf(const Rule& rule, const Bindings& bindings, HandRange& range)
{
    range = HandRange();
    range.minPoints = std::max(0, rule.entry->minPoints - ShapeAllowance(rule.entry->count));
    range.maxPoints = rule.entry->maxPoints;
    for (const Length& length : rule.lengths) {
        const int suit = bindings.StrainOf(length.suit);
        if (suit < 0 || suit > 3)
            return false;
        range.minLength[suit] = std::max(range.minLength[suit], length.least);
        range.maxLength[suit] = std::min(range.maxLength[suit], length.most);
    }
    if (rule.entry->shape == SHAPE_BALANCED) {
        for (int suit = 0; suit < 4; ++suit) {
            range.minLength[suit] = std::max(range.minLength[suit], 2);
            range.maxLength[suit] = std::min(range.maxLength[suit], 5);
        }
    }
    return true;
}

// The union of two ranges: what either admits, and more.
void Widen(HandRange& all, const HandRange& range)
{
    all.minPoints = std::min(all.minPoints, range.minPoints);
    all.maxPoints = std::max(all.maxPoints, range.maxPoints);
    for (int suit = 0; suit < 4; ++suit) {
        all.minLength[suit] = std::min(all.minLength[suit], range.minLength[suit]);
        all.maxLength[suit] = std::max(all.maxLength[suit], range.maxLength[suit]);
    }
}

// One way of making a call: the entries of one label that give it, together.
struct Alternative {
    const Entry* entry; // the first of them
    HandRange range;    // their ranges together
    Count count;        // their count, when all count alike; else high-card points
    int least, most_;   // their points in that count
    bool isBalanced;    // all of them balanced
};

// What the table says of the call at `index`: every entry that gives it in
// its context (a robot may make the call by any of them), by label.
struct Reading {
    std::vector<Alternative> alternatives; // the first is the call's main meaning
    HandRange range;                       // all of them together
    int shown = mostPoints;                // the least points any promises, in its own count
};

Reading ReadCall(const std::vector<CallCode>& calls, std::size_t index)
{
    Reading reading;
    for (const Rule& rule : Rules()) {
        Bindings bindings;
        HandRange range;
        if (!MatchContext(rule, calls, index, bindings) ||
            !MatchToken(rule.call, calls[index], bindings) || !RangeOf(rule, bindings, range))
            continue;
        const Entry& entry = *rule.entry;
        const bool isBalanced = entry.shape == SHAPE_BALANCED;
        if (reading.alternatives.empty())
            reading.range = range;
        Widen(reading.range, range);
        reading.shown = std::min(reading.shown, entry.minPoints);
        auto same = std::find_if(
            reading.alternatives.begin(), reading.alternatives.end(),
            [&](const Alternative& a) { return std::strcmp(a.entry->label, entry.label) == 0; });
        if (same == reading.alternatives.end()) {
            reading.alternatives.push_back(
                {&entry, range, entry.count, entry.minPoints, entry.maxPoints, isBalanced});
            continue;
        }
        Widen(same->range, range);
        if (entry.count != same->count)
            same->count = COUNT_HCP;
        same->least = std::min(same->least, entry.minPoints);
        same->most_ = std::max(same->most_, entry.maxPoints);
        same->isBalanced = same->isBalanced && isBalanced;
    }
    return reading;
}

const char* const suitWords[4] = {"clubs", "diamonds", "hearts", "spades"};

std::string PointsText(int least, int most_, const char* points = "points")
{
    if (most_ >= mostPoints)
        return std::to_string(least) + "+ " + points;
    if (least == most_)
        return std::to_string(least) + " " + points;
    return std::to_string(least) + "\u2013" + std::to_string(most_) + " " + points;
}

std::string LengthText(int suit, int least, int most_)
{
    const std::string word = suitWords[suit];
    // The order of the tests decides the wording: 5 to 13 gives "5+ spades", 6 to 6 gives "6
    // spades", 0 to 3 gives "at most 3 hearts" and 2 to 5 is written as a span.
    if (most_ >= 13)
        return std::to_string(least) + "+ " + word;
    if (least == most_)
        return std::to_string(least) + " " + word;
    if (least == 0)
        return "at most " + std::to_string(most_) + " " + word;
    return std::to_string(least) + "\u2013" + std::to_string(most_) + " " + word;
}

// An alternative as the meaning writes it: "takeout, 12+ points, at most 2 hearts, forcing".
std::string AlternativeText(const Alternative& a)
{
    const HandRange& range = a.range;
    std::vector<std::string> parts;
    if (a.entry->label[0] != '\0')
        parts.emplace_back(a.entry->label);
    if (a.count == COUNT_TOTAL || a.count == COUNT_SUPPORT)
        parts.push_back(PointsText(a.least, a.most_,
                                   a.count == COUNT_TOTAL ? "total points" : "support points"));
    else if (range.minPoints > 0 || range.maxPoints < mostPoints)
        parts.push_back(PointsText(range.minPoints, range.maxPoints));
    if (a.isBalanced)
        parts.emplace_back("balanced");
    for (int suit = 3; suit >= 0; --suit) {
        const int floor = a.isBalanced ? 2 : 0, ceiling = a.isBalanced ? 5 : 13;
        if (range.minLength[suit] > floor || range.maxLength[suit] < ceiling)
            parts.push_back(LengthText(suit, range.minLength[suit], range.maxLength[suit]));
    }
    if (a.entry->isForcing)
        parts.emplace_back("forcing");
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : ", ") + parts[k];
    return text;
}

// The call's meaning: its main one, then each other way of making it after "; or ".
std::string MeaningText(const CallCode& call, const Reading& reading)
{
    std::string text = CallName(call);
    bool isFirst = true;
    for (const Alternative& alternative : reading.alternatives) {
        const std::string part = AlternativeText(alternative);
        if (part.empty())
            continue;
        text += (isFirst ? ": " : "; or ") + part;
        isFirst = false;
    }
    return text;
}

// The caller's side: whether seat (dealer + k) is on the side of the call at `index`.
bool IsSameSide(std::size_t k, std::size_t index)
{
    return (index - k) % 2 == 0;
}

// What a call the table does not cover says, read naturally: a new suit
// four or more cards, a suit bid again five or more, partner's suit enough
// for eight together (three or four); anything else nothing in particular.
CallMeaning GenericMeaning(const std::vector<CallCode>& calls, std::size_t index)
{
    const CallCode call = calls[index];
    CallMeaning meaning;
    meaning.text = CallName(call);
    // Passes, doubles and no-trump bids outside the table get just their name, and the range stays
    // as constructed.
    if (call.level < 1 || call.strain == noTrump)
        return meaning;
    bool bySelf = false;
    int partnerShown = -1;
    // Looks back over the side's earlier bids in this same strain. The length partner has shown
    // comes from MeaningOf, which may come back here, but with a smaller index each time, so the
    // recursion ends.
    for (std::size_t k = 0; k < index; ++k) {
        if (!IsSameSide(k, index) || calls[k].level < 1 || calls[k].strain != call.strain)
            continue;
        if ((index - k) % 4 == 0)
            bySelf = true;
        else
            partnerShown =
                std::max(partnerShown, MeaningOf(calls, 0, k).range.minLength[call.strain]);
    }
    // -1 means partner has not bid the suit; 0 means partner bid it without promising length.
    // Partner showing five gives 8 - 5 = 3, showing six gives 2, raised to 3, and showing none
    // gives 8, lowered to 4. Support for partner's suit comes before a rebid of one's own.
    const int least = partnerShown >= 0 ? std::clamp(8 - partnerShown, 3, 4) : bySelf ? 5 : 4;
    meaning.range.minLength[call.strain] = least;
    meaning.text += ": " + LengthText(call.strain, least, 13);
    return meaning;
}

// The losing-trick count: in each suit, of its first three cards (fewer in a
// shorter suit), each that is not the ace, the king with a second card or the
// queen with a third is a loser.
int LosersIn(const std::array<CardId, cardsPerHand>& hand)
{
    int losers = 0;
    for (int suit = 0; suit < 4; ++suit) {
        int length = 0;
        std::array<bool, 3> top{}; // the ace, king, queen held
        for (CardId c : hand) {
            if (CardSuit(c) != suit)
                continue;
            ++length;
            if (CardValue(c) >= 10)
                top[12 - CardValue(c)] = true;
        }
        const int counted = std::min(length, 3);
        int winners = 0;
        for (int k = 0; k < counted; ++k)
            winners += top[k] ? 1 : 0;
        losers += counted - winners;
    }
    return losers;
}

// The losers a hand of `points` has as a rule: an opening of 12–14 seven, each
// three points more one fewer.
int PartnerLosers(int points)
{
    return std::clamp(11 - points / 3, 3, 10);
}

int AcesIn(const std::array<CardId, cardsPerHand>& hand)
{
    return static_cast<int>(
        std::count_if(hand.begin(), hand.end(), [](CardId c) { return CardValue(c) == 12; }));
}

struct Caller {
    const std::array<CardId, cardsPerHand>& hand;
    HandFeatures features;
    HandRange partner;            // what partner's calls have shown
    int partnerShown;             // partner's least points as the calls count them (shape with it)
    bool isNotVulnerable = false; // the caller's side
};

bool FitsShape(const Rule& rule, const Bindings& bindings, const CallCode& call, const Caller& me)
{
    const std::array<int, 4>& length = me.features.length;
    const int aces = AcesIn(me.hand);
    switch (rule.entry->shape) {
    case SHAPE_ANY:
        return true;
    case SHAPE_BALANCED: {
        const auto doubletons = std::count(length.begin(), length.end(), 2);
        return *std::min_element(length.begin(), length.end()) >= 2 && doubletons <= 1;
    }
    case SHAPE_LONGEST:
        return call.strain <= 3 &&
               length[call.strain] == *std::max_element(length.begin(), length.end());
    case SHAPE_DIAMONDS:
        return length[1] > length[0] || (length[1] == length[0] && length[1] >= 4);
    case SHAPE_SPADES_FIRST:
        return length[3] >= length[2];
    case SHAPE_TAKEOUT: {
        const int theirs = bindings.Get('x');
        for (int suit = 0; suit < 4; ++suit)
            if (suit != theirs && length[suit] < 3)
                return false;
        return true;
    }
    case SHAPE_FOUR_MAJOR:
        return length[2] >= 4 || length[3] >= 4;
    case SHAPE_ACES_0_4:
        return aces == 0 || aces == 4;
    case SHAPE_ACES_1:
        return aces == 1;
    case SHAPE_ACES_2:
        return aces == 2;
    case SHAPE_ACES_3:
        return aces == 3;
    case SHAPE_SLAM_ACES: {
        const int answer = bindings.Get('x'); // 5♣ 0 or 4, 5♦ 1, 5♥ 2, 5♠ 3
        const int shown = answer == 0 && aces == 0 ? 4 : answer;
        return aces + shown >= 3;
    }
    case SHAPE_LOSERS_5:
        return LosersIn(me.hand) <= 5;
    case SHAPE_LOSERS_6:
        return LosersIn(me.hand) <= 6;
    case SHAPE_LOSERS_7:
        return LosersIn(me.hand) <= 7;
    case SHAPE_LOSERS_8:
        return LosersIn(me.hand) <= 8;
    case SHAPE_SLAM_LOSERS:
        return me.features.points + me.partnerShown >= 28 &&
               24 - LosersIn(me.hand) - PartnerLosers(me.partnerShown) >= 12;
    }
    return false;
}

// Measures a range by adding the width of its points to the widths of its four suits. For 15 to 17
// balanced that is 2 + 4 × 3 = 14. Equal widths do not count as wider.
bool IsWider(const HandRange& a, const HandRange& b)
{
    const auto span = [](const HandRange& r) {
        int sum = r.maxPoints - r.minPoints;
        for (int suit = 0; suit < 4; ++suit)
            sum += r.maxLength[suit] - r.minLength[suit];
        return sum;
    };
    return span(a) > span(b);
}

// The most any of partner's calls promises, in the points its entry counts:
// a limit raise of 10 support points shows 10 whatever the high cards.
int PartnerShown(const std::vector<CallCode>& calls, const HandRange& partner)
{
    int shown = partner.minPoints;
    for (std::size_t k = 0; k < calls.size(); ++k) {
        if ((calls.size() - k) % 4 != 2)
            continue;
        const Reading reading = ReadCall(calls, k);
        if (!reading.alternatives.empty())
            shown = std::max(shown, reading.shown);
    }
    return shown;
}

// The suit a counted entry raises: the bid's own, or else the suit agreed, a major, a suit opened.
int TrumpOf(const CallCode& call, const Bindings& bindings)
{
    if (call.level >= 1 && call.strain <= 3)
        return call.strain;
    for (char name : {'F', 'M', 'x'})
        if (bindings.Get(name) >= 0)
            return bindings.Get(name);
    return -1;
}

// Whether the caller's strength, as the entry counts it, is within the entry's points.
bool IsInCount(const Entry& entry, const HandFeatures& hand, int trump)
{
    if (entry.count == COUNT_HCP)
        return true;
    const int points = CountedPoints(entry.count, hand, trump);
    return points >= entry.minPoints && points <= entry.maxPoints;
}

// The call the table gives `me` in the context of `calls`, or false when no
// entry fits the hand.
bool TableCall(const std::vector<CallCode>& calls, const Caller& me, CallCode& chosen)
{
    const std::size_t index = calls.size();
    std::vector<CallCode> withCall = calls;
    withCall.push_back(passCall);
    for (const Rule& rule : Rules()) {
        Bindings context;
        if (!MatchContext(rule, withCall, index, context))
            continue;
        if (me.features.points + me.partnerShown < rule.entry->minTotal)
            continue;
        // Suits left free by the context are tried from spades down.
        for (int strain = 3; strain >= 0; --strain) {
            Bindings bindings = context;
            const Token& token = rule.call;
            const bool isFree = token.kind == Token::BID && bindings.StrainOf(token.strain) < 0;
            if (isFree && !bindings.Bind(token.strain, strain))
                continue;
            const CallCode call = CallOf(token, bindings);
            HandRange range;
            if (call.strain >= 0 && IsLegalCall(calls, call) && RangeOf(rule, bindings, range) &&
                range.Admits(me.features) && FitsShape(rule, bindings, call, me) &&
                IsInCount(*rule.entry, me.features, TrumpOf(call, bindings))) {
                chosen = call;
                return true;
            }
            if (!isFree)
                break;
        }
    }
    return false;
}

// When partner's last call forces (a takeout double too, before our side has
// bid): the cheapest natural call, partner's suit first with three of it, then
// the longest suit not the opponents'; a pass otherwise.
CallCode ForcedCall(const std::vector<CallCode>& calls, int dealer, const Caller& me,
                    int partnerSuit)
{
    const std::size_t index = calls.size();
    if (index < 2 || calls[index - 1] != passCall || !MeaningOf(calls, dealer, index - 2).isForcing)
        return passCall;
    const std::array<int, 4>& length = me.features.length;
    std::array<bool, 4> theirs{};
    for (std::size_t k = 0; k < index; ++k)
        if (!IsSameSide(k, index) && calls[k].level >= 1 && calls[k].strain <= 3)
            theirs[calls[k].strain] = true;
    std::vector<int> suits;
    if (partnerSuit >= 0 && length[partnerSuit] >= 3)
        suits.push_back(partnerSuit);
    for (int least = 13; least >= 3; --least)
        for (int suit = 3; suit >= 0; --suit)
            if (length[suit] == least && !theirs[suit])
                suits.push_back(suit);
    suits.push_back(noTrump);
    for (int suit : suits)
        for (int level = 1; level <= 7; ++level)
            if (IsLegalCall(calls, CallCode(level, suit)))
                return CallCode(level, suit);
    return passCall;
}

// Whether a bid is a game or higher: 3NT, four of a major, five of a minor.
bool IsGameBid(const CallCode& call)
{
    return call.level >= 5 || (call.level == 4 && call.strain >= 2) ||
           (call.level == 3 && call.strain == noTrump);
}

// Where a partnership goes when the table has nothing to say: game with the
// points for it, a part score in a fit otherwise, and never a pass of
// partner's forcing call.
CallCode PlacementCall(const std::vector<CallCode>& calls, int dealer, const Caller& me)
{
    const std::size_t index = calls.size();
    bool ourBid = false;
    int partnerSuit = -1;
    for (std::size_t k = 0; k < index; ++k) {
        if (!IsSameSide(k, index) || calls[k].level < 1)
            continue;
        ourBid = true;
        if ((index - k) % 4 == 2 && calls[k].strain <= 3)
            partnerSuit = calls[k].strain;
    }
    const std::array<int, 4>& length = me.features.length;
    if (!ourBid)
        return ForcedCall(calls, dealer, me, partnerSuit);
    // The best fit of eight or more cards: a major before a minor, then the longer.
    int fit = -1, fitLength = 0;
    for (int suit = 3; suit >= 0; --suit) {
        const int together = length[suit] + me.partner.minLength[suit];
        if (together >= 8 && (fit < 0 || ((fit >= 2) == (suit >= 2) && together > fitLength))) {
            fit = suit;
            fitLength = together;
        }
    }
    // A long suit of one's own plays as well as a fit: seven cards, or six in a major.
    if (fit < 0) {
        for (int suit = 3; suit >= 0; --suit) {
            bool isTheirs = false;
            for (std::size_t k = 0; k < index; ++k)
                isTheirs = isTheirs || (!IsSameSide(k, index) && calls[k].strain == suit &&
                                        calls[k].level >= 1);
            if (!isTheirs && (length[suit] >= 7 || (suit >= 2 && length[suit] >= 6)) &&
                (fit < 0 || length[suit] > length[fit]))
                fit = suit;
        }
    }
    // Points as a partnership counts them: long suits add, and with a fit
    // short ones too (a void 3, a singleton 2, a doubleton 1).
    int points = me.features.points;
    for (int suit = 0; suit < 4; ++suit) {
        points += std::max(0, length[suit] - 5);
        if (fit >= 0 && suit != fit && length[fit] >= 3)
            points += std::max(0, 3 - length[suit]);
    }
    const int total = points + me.partnerShown;
    std::vector<CallCode> goals;
    // Slam from 30 points counted together: of them 29 high-card points without
    // a fit, 28 with one (a trump suit makes up a point of high cards).
    const bool isSlam =
        total >= 30 && me.features.points + me.partnerShown >= (fit >= 0 ? 28 : 29);
    if (fit >= 0 && isSlam)
        goals.emplace_back(6, fit);
    if (fit < 0 && isSlam)
        goals.emplace_back(6, noTrump);
    if (fit >= 2 && total >= 24)
        goals.emplace_back(4, fit);
    if (fit >= 0 && fit < 2 && total >= 29)
        goals.emplace_back(5, fit);
    if (total >= 24)
        goals.emplace_back(3, noTrump);
    // Against opponents who bid, a long fit competes one level above the law of
    // total tricks (nine trumps to the four level, ten to five, no higher): as a
    // raise that takes the opponents' room, or a sacrifice over their game. Not
    // vulnerable, an eight-card fit competes to three.
    bool isContested = false;
    for (std::size_t k = 0; k < index; ++k)
        isContested = isContested || (!IsSameSide(k, index) && calls[k].level >= 1);
    if (isContested && fitLength >= 9 && total >= 12)
        goals.emplace_back(std::min(fitLength - 5, 5), fit);
    if (isContested && me.isNotVulnerable && fitLength == 8 && total >= 12)
        goals.emplace_back(3, fit);
    if (fit >= 0 && total >= 22)
        goals.emplace_back(3, fit);
    if (fit >= 0 && total >= 18)
        goals.emplace_back(2, fit);
    const CallCode last = LastBid(calls);
    const bool isOurs = last.level > 0 && AuctionDeclarer(calls, dealer) % 2 ==
                                              static_cast<int>((dealer + index) % 2);
    for (const CallCode& goal : goals) {
        if (isOurs && !(last < goal))
            break; // already as high as this goal
        if (IsLegalCall(calls, goal))
            return goal;
    }
    // The opponents outbid a side with 23 points or more together at the five
    // level or higher, or outbid its game with 20 or more (often a sacrifice):
    // double for penalty.
    bool weBidGame = false;
    for (std::size_t k = 0; k < index; ++k)
        weBidGame =
            weBidGame || (IsSameSide(k, index) && calls[k].level >= 1 && IsGameBid(calls[k]));
    const int together = me.features.points + me.partnerShown;
    if (!isOurs && ((last.level >= 5 && together >= 23) || (weBidGame && together >= 20)) &&
        IsLegalCall(calls, doubleCall))
        return doubleCall;
    return ForcedCall(calls, dealer, me, partnerSuit);
}

} // namespace

std::string CallName(const CallCode& call)
{
    if (call == passCall)
        return "Pass";
    if (call == doubleCall)
        return "Double";
    if (call == redoubleCall)
        return "Redouble";
    static const char* const strains[NUM_STRAINS] = {"\u2663", "\u2666", "\u2665", "\u2660", "NT"};
    // Keeps the strain index inside the array above; a call outside the range is shown as "?"
    // instead.
    if (call.level < 1 || call.level > 7 || call.strain < 0 || call.strain >= NUM_STRAINS)
        return "?";
    return std::to_string(call.level) + strains[call.strain];
}

CallMeaning MeaningOf(const std::vector<CallCode>& calls, int dealer, std::size_t index)
{
    (void)dealer; // the table reads positions from the first bid, not from the dealer
    if (index >= calls.size())
        return CallMeaning();
    const Reading reading = ReadCall(calls, index);
    if (reading.alternatives.empty())
        return GenericMeaning(calls, index);
    CallMeaning meaning;
    meaning.range = reading.range;
    meaning.isForcing = reading.alternatives.front().entry->isForcing;
    meaning.isKnown = true;
    meaning.text = MeaningText(calls[index], reading);
    return meaning;
}

// What each seat has shown so far, indexed by seat and not by call. The ranges of a seat's calls
// are intersected; the widest single one is kept beside them as a fallback. A seat that has not
// called keeps the default range.
std::array<HandRange, 4> AuctionRanges(const std::vector<CallCode>& calls, int dealer)
{
    std::array<HandRange, 4> narrowed{};
    std::array<HandRange, 4> widest{};
    std::array<bool, 4> hasCall{};
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const int seat = static_cast<int>((static_cast<std::size_t>(dealer) + k) % 4);
        const HandRange range = MeaningOf(calls, dealer, k).range;
        narrowed[seat].Narrow(range);
        // The first call has to be taken whatever its width, because the default range it replaces
        // was shown by nobody.
        if (!hasCall[seat] || IsWider(range, widest[seat]))
            widest[seat] = range;
        hasCall[seat] = true;
    }
    // Calls may contradict each other: an opening pass shows 0 to 11 points, and a later call that
    // shows 13 or more leaves nothing in common. The seat then gets the least specific of its
    // calls, so partner still has a usable range.
    for (int seat = 0; seat < 4; ++seat)
        if (narrowed[seat].IsEmpty())
            narrowed[seat] = widest[seat].IsEmpty() ? HandRange() : widest[seat];
    return narrowed;
}

CallCode ChooseCall(const DealRecord& deal, int seat)
{
    const std::vector<CallCode>& calls = deal.calls;
    if (AuctionIsDone(calls))
        return passCall;
    const HandRange partner = AuctionRanges(calls, deal.dealer)[(seat + 2) % 4];
    const Caller me{deal.hands.at(static_cast<std::size_t>(seat)), FeaturesOf(deal.hands[seat]),
                    partner, PartnerShown(calls, partner), !deal.vulnerable[seat % 2]};
    CallCode call;
    if (!TableCall(calls, me, call))
        call = PlacementCall(calls, deal.dealer, me);
    return IsLegalCall(calls, call) ? call : passCall;
}
