#pragma once
// The analysis of a deal as PBN tags, written and read back:
//
//   [OptimumResultTable "Declarer;Denomination\2R;Result\2R"]
//   N  S 10
//   N  H  8
//   ...             20 rows: declarers N, E, S, W, each with S, H, D, C, NT
//   [ParContract "NS 4S"]
//   [OptimumScore "NS 620"]
//
// The table's rows follow its tag line, one a line, columns separated by
// spaces and padded to the widths the header declares (\2R: two characters,
// right-aligned). Readers accept any run of spaces or tabs between columns
// and the rows in any order, as long as each declarer and strain comes
// exactly once.
//
// ParContract: the par contracts joined by ",", each "<declarers> <contract>":
// declarers N, E, S, W, or NS / EW when either partner can declare it;
// the contract a level and S, H, D, C or NT, with X when doubled (a
// sacrifice): "EW 5DX". "Pass" when the par is to pass the deal out.
// OptimumScore: the par score from the side that scores it, "NS 620" or
// "EW 100"; "NS 0" when passed out. Readers also take a signed score
// ("NS -100" is "EW 100").
//
// The functions take and give the tag values without their quotes. Readers
// take outside input: they reject anything malformed with one line in `why`
// and never read past a bounded length.

#include "analysis/Analysis.h"

#include <string>
#include <vector>

extern const char* const optimumResultTableHeader; // Declarer;Denomination\2R;Result\2R

std::vector<std::string> FormatOptimumResultRows(const TrickTable& table);
std::string FormatParContract(const ParResult& par);
std::string FormatOptimumScore(const ParResult& par);

bool ParseOptimumResultTable(const std::string& header, const std::vector<std::string>& rows,
                             TrickTable* table, std::string* why);
bool ParseParContract(const std::string& value, std::vector<ParContract>* contracts,
                      std::string* why);
// The score as North-South's (negative when East-West score).
bool ParseOptimumScore(const std::string& value, int* northSouthScore, std::string* why);
