#pragma once
// The deals of a PBN file written by any program, to be dealt in the file's
// order (a lesson prepared by a teacher). Only the `Deal` tags are read;
// everything else a file may hold (other tags, auctions, plays, comments in
// `;` or `{...}`, `%` lines) is passed over. The text is outside input: any
// bytes, capped in size, never more than a line of log per fault.

#include "model/DealRecord.h"

#include <cstddef>
#include <string>
#include <vector>

// The largest file read: far more deals than a lesson holds.
constexpr std::size_t pbnImportMaxBytes = 8u << 20;

struct ImportedDeals {
    std::vector<DealtHands> deals; // the usable deals, in the file's order, by seat
    // A line for each Deal tag passed over: its place and why, e.g.
    // "deal 3 (line 41): East holds 12 cards".
    std::vector<std::string> skipped;
};

// The deals of `text`. A deal is usable when it is whole: four hands of
// thirteen cards, the 52 cards each once ("-" for a hand is not). Its first
// seat may be any ("E:..." gives East's hand first), and cards may be
// written in lower case.
ImportedDeals ImportPbnDeals(const std::string& text);

// The deals of the file at `path`; false, with one line in `why`, when it
// cannot be read, is not text or holds no usable deal.
bool ImportPbnDealsFile(const std::string& path, ImportedDeals* imported, std::string* why);
