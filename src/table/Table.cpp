#include "table/Table.h"
#include "game/Names.h"

#include <algorithm>
#include <utility>

namespace {

// The alignment code that pushes a box into corner 0..3 (clockwise from top left).
int CornerAlign(int corner)
{
    static const int codes[4] = {0, 2, 8, 6};
    return codes[corner];
}

// A deck lying in a corner is turned towards the middle of the table.
float CornerAngle(int corner)
{
    return corner % 2 == 1 ? 45.f : -45.f;
}

bool IsLeftCorner(int corner)
{
    return corner == 0 || corner == 3;
}

// The undo and redo buttons, the analysis button and the analysis panel.
constexpr unsigned optionalChildren = 6;

bool IsTopCorner(int corner)
{
    return corner == 0 || corner == 1;
}

} // namespace

int DeckCorner(int dealer, int state, int viewer)
{
    return (dealer + 6 - viewer + std::max(0, 2 - state)) % 4;
}

TableLayout LayOutTable(const TableLayoutInput& in)
{
    TableLayout t;
    const float W = in.size.x;
    const float H = in.size.y;
    t.nextCorner = DeckCorner(in.nextDealer, in.nextState, in.viewer);
    t.currentCorner = DeckCorner(in.currentDealer, in.currentState, in.viewer);
    const int P = t.nextCorner;
    const int Q = t.currentCorner;
    t.isWide = W >= H;
    const bool isRight = P == 1 || P == 2;
    const bool isBottom = P == 2 || P == 3;
    t.isPanelFar = t.isWide ? isRight : isBottom;
    t.isDeckFar = t.isWide ? isBottom : isRight;
    const float p = t.panel = in.sideFraction * (t.isWide ? W : H);
    const float dw = std::min(p, in.deckFraction * W);
    const float dh = std::min(p, in.deckFraction * H);
    t.deckSize = {dw, dh};

    const float X = t.isWide && !t.isPanelFar ? p : 0.f;
    const float Y = !t.isWide && !t.isPanelFar ? p : 0.f;
    const float Wt = t.isWide ? W - p : W;
    const float Ht = t.isWide ? H : H - p;
    t.playArea = {X, Y, Wt, Ht};
    const float k = t.strip = in.seatFraction * std::min(Wt, Ht);
    const float IX = X + k;
    const float IY = Y + k;
    const float IW = Wt - 2.f * k;
    const float IH = Ht - 2.f * k;
    t.inner = {IX, IY, IW, IH};

    const float panelLeft = t.isPanelFar ? W - p : 0.f;
    const float panelTop = t.isPanelFar ? H - p : 0.f;
    if (t.isWide) {
        t.score = Region({panelLeft, t.isDeckFar ? 0.f : dh, p, H - dh}, 0.f, 12);
        t.deckBar = Region(
            {panelLeft, std::max(0.f, t.isDeckFar ? H - dh - 10.f : dh - 10.f), p, 20.f}, 0.f, 12);
        t.sideBar =
            Region({std::max(0.f, t.isPanelFar ? W - p - 10.f : p - 10.f), 0.f, 20.f, H}, 0.f, 12);
    } else {
        t.score = Region({t.isDeckFar ? 0.f : dw, panelTop, W - dw, p}, 0.f, 12);
        t.deckBar = Region(
            {std::max(0.f, t.isDeckFar ? W - dw - 10.f : dw - 10.f), panelTop, 20.f, p}, 0.f, 12);
        t.sideBar =
            Region({0.f, std::max(0.f, t.isPanelFar ? H - p - 10.f : p - 10.f), W, 20.f}, 0.f, 12);
    }

    for (int seat = 0; seat < 4; ++seat) {
        sf::FloatRect border;
        switch ((seat - in.viewer + 6) % 4) {
        case 0:
            border = {IX, Y, IW, k};
            break;
        case 1:
            border = {X + Wt - k, IY, k, IH};
            break;
        case 2:
            border = {IX, Y + Ht - k, IW, k};
            break;
        default:
            border = {X, IY, k, IH};
            break;
        }
        t.seats[seat] = Region(border, 0.f, 4);
    }

    const float w = std::min(dw, IW);
    const float h = std::min(dh, IH);
    t.currentDeck =
        Region({IsLeftCorner(Q) ? IX : IX + IW - w, IsTopCorner(Q) ? IY : IY + IH - h, w, h},
               CornerAngle(Q), CornerAlign(Q));
    t.nextDeck = Region({IsLeftCorner(P) ? 0.f : W - dw, IsTopCorner(P) ? 0.f : H - dh, dw, dh},
                        CornerAngle(P), CornerAlign(P));

    const float L = std::max(0.f, IX - 10.f);
    const float T = std::max(0.f, IY - 10.f);
    t.seatDonut =
        Region({L, T, std::min(IW + 20.f, X + Wt - L), std::min(IH + 20.f, Y + Ht - T)}, 0.f, 12);

    t.undoButton = Region({X, Y + Ht - k, k, k}, 0.f, 12);
    t.redoButton = Region({X + Wt - k, Y + Ht - k, k, k}, 0.f, 12);
    t.analysisButton = Region({X, Y, k, k}, 0.f, 12);
    t.claimButton = Region({X + Wt - k, Y, k, k}, 0.f, 12);

    const float length = t.isWide ? H : W;
    const float e = t.isWide ? dh : dw;
    t.deckBarLimit = t.isDeckFar ? e / length : (length - e) / length;
    return t;
}

bool TableView::operator==(const TableView& other) const
{
    for (unsigned done = 0; done < 2; ++done)
        for (unsigned k = 0; k < 2; ++k)
            if (deal.bars[done][k] != other.deal.bars[done][k])
                return false;
    return sideFraction == other.sideFraction && deckFraction == other.deckFraction &&
           seatFraction == other.seatFraction && deal.handFraction == other.deal.handFraction &&
           deal.order == other.deal.order;
}

Table::Table(const sf::Font& font_, Game game_, const TableView& view)
    : font(&font_), game(std::move(game_)), dealView(view.deal), score(game, font_),
      sideBar(view.sideFraction, true, false), deckBar(view.deckFraction, true, true),
      seatDonut(view.seatFraction, 1.f), undoButton(*this, font_, false),
      redoButton(*this, font_, true), analysisButton(*this, font_), analysisPanel(*this, font_),
      claimButton(*this, font_), claimPanel(*this, font_)
{
    for (int seat = 0; seat < 4; ++seat)
        players.emplace_back(*this, font_, seat, "", "");
    styles = {CardStyle{4, 3, 1, 2}, CardStyle{2, 3, 1, 2}};
    LogLine("viewer=" + std::string(names::seats.at(static_cast<unsigned>(viewer))));

    static const char* const names[4] = {"Tovin", "Marisande", "Quell", "Dabri"};
    static const char* const pictures[4] = {"KD", "QD", "JD", "JC"};
    for (unsigned seat = 0; seat < 4; ++seat) {
        Player& p = players[seat];
        if (p.name != names[seat]) {
            p.name = names[seat];
            p.nameBox.SetString(p.MakeLabel());
            p.nameBox.ResetRegion();
            p.ResetRegion();
        }
        p.picture.name = pictures[seat];
        p.picture.Load();
        p.picture.ResetRegion();
        p.ResetRegion();
    }
    ShowGame();
}

Table::~Table()
{
    // The deal names cards of the current deck.
    deal.reset();
}

const Deal& Table::CurrentDeal() const
{
    VB_ASSERT(deal != nullptr);
    return *deal;
}

Deal& Table::CurrentDeal()
{
    VB_ASSERT(deal != nullptr);
    return *deal;
}

CornerButton::CornerButton(Table& table, const sf::Font& font, const char* caption)
    : ClickableBox(font, caption, sf::Color::Black, 0.1f), myTable(&table)
{
    shape.setOutlineColor(sf::Color::Black);
    shape.setOutlineThickness(-1.f);
    Light(false);
    ResetRegion();
}

void CornerButton::Light(bool isLit)
{
    shape.setFillColor(isLit ? sf::Color::Yellow : sf::Color::White);
}

StepButton::StepButton(Table& table, const sf::Font& font, bool isRedo_)
    : CornerButton(table, font, isRedo_ ? "Redo" : "Undo"), isRedo(isRedo_)
{
}

bool StepButton::IsSelectable() const
{
    return isRedo ? myTable->game.CanRedo() : myTable->game.CanUndo();
}

void StepButton::Click()
{
    myTable->SendStep(isRedo);
}

void AnalysisButton::Click()
{
    myTable->SendAnalysisToggle();
}

void ClaimButton::Click()
{
    myTable->SendClaim();
}

void Table::Send(const Command& command)
{
    pending.push_back({PendingStep::COMMAND, command});
}

void Table::SendStep(bool isRedo)
{
    pending.push_back({isRedo ? PendingStep::REDO : PendingStep::UNDO, Command()});
}

void Table::SendAnalysisToggle()
{
    pending.push_back({PendingStep::TOGGLE_ANALYSIS, Command()});
}

void Table::ApplyPending()
{
    std::vector<PendingStep> steps;
    steps.swap(pending);
    for (const PendingStep& step : steps) {
        std::string why;
        if (step.kind == PendingStep::UNDO)
            Undo();
        else if (step.kind == PendingStep::REDO)
            Redo();
        else if (step.kind == PendingStep::TOGGLE_ANALYSIS)
            ToggleAnalysis();
        else if (step.kind == PendingStep::CLAIM)
            MakeClaim();
        else if (!Apply(step.command, &why))
            LogLine("command refused: " + why);
    }
}

bool Table::Apply(const Command& command, std::string* why)
{
    KeepView();
    if (!game.Apply(command, why))
        return false;
    ++gameChanges;
    ShowGame();
    return true;
}

bool Table::Undo()
{
    KeepView();
    if (!game.Undo()) {
        LogLine("undo: nothing to take back");
        return false;
    }
    LogLine("undo");
    ++gameChanges;
    ShowGame();
    return true;
}

bool Table::Redo()
{
    KeepView();
    if (!game.Redo()) {
        LogLine("redo: nothing to make again");
        return false;
    }
    LogLine("redo");
    ++gameChanges;
    ShowGame();
    return true;
}

void Table::KeepView()
{
    if (deal != nullptr)
        deal->KeepView(dealView);
}

TableView Table::GetView() const
{
    TableView view;
    view.sideFraction = sideBar.fract;
    view.deckFraction = deckBar.fract;
    view.seatFraction = seatDonut.fract;
    view.deal = dealView;
    if (deal != nullptr)
        deal->KeepView(view.deal);
    return view;
}

void Table::ReplaceGame(Game replacement)
{
    KeepView();
    // The deal names cards of the current deck: it goes first.
    deal.reset();
    for (std::unique_ptr<Deck>& deck : decks)
        deck.reset();
    game = std::move(replacement);
    ++gameChanges;
    ShowGame();
}

void Table::ShowGame()
{
    const Evening& evening = game.GetEvening();
    // The table is laid out again only when its parts or what places them
    // change; a call or a card lays out the deal alone, and the sheet itself.
    const TableLayoutInput layoutBefore = GetLayoutInput(getLastSize());
    const unsigned childrenBefore = GetChildCount();
    bool isRebuilt = false;
    // The packs of the evening are numbered in the order made: the waiting
    // pack is the last one made, the current pack the one before.
    VB_ASSERT(evening.packsMade >= decksPerTable);
    const unsigned first = evening.packsMade - decksPerTable;
    std::array<std::unique_ptr<Deck>, decksPerTable> old;
    old.swap(decks);
    const unsigned oldSerial[decksPerTable] = {deckSerial[0], deckSerial[1]};
    for (unsigned k = 0; k < decksPerTable; ++k) {
        const unsigned serial = first + k;
        const Pack& pack = evening.packs[k];
        for (unsigned j = 0; j < decksPerTable; ++j)
            if (old[j] != nullptr && oldSerial[j] == serial && old[j]->dealer == pack.dealer) {
                decks[k] = std::move(old[j]);
                if (j != k)
                    isRebuilt = true;
            }
        if (decks[k] == nullptr) {
            decks[k] = std::make_unique<Deck>(this, font, pack, styles.at(pack.style));
            isRebuilt = true;
        }
        decks[k]->ShowPack(pack);
        deckSerial[k] = serial;
    }

    const DealRecord* record = DealInProgress(evening);
    const bool isSame = deal != nullptr && record != nullptr && deal->cards == &decks[0]->cards &&
                        deal->CanCatchUp(*record);
    if (!isSame && deal != nullptr) {
        // A new deal bids with the bars of a deal ended while bidding, or
        // with the whole panel after a deal that was bid out.
        if (record == nullptr || record->board != deal->GetShown().board) {
            if (deal->auction.IsDone())
                dealView.bars[0][0] = dealView.bars[0][1] = 1.f;
        }
        deal.reset(); // before the deck whose cards it names may go
        isRebuilt = true;
    }
    old = {};
    if (record != nullptr) {
        if (deal == nullptr) {
            deal = std::make_unique<Deal>(*record, decks[0]->cards, *font, game, *this, viewer,
                                          dealView);
            isRebuilt = true;
        } else if (deal->GetShown().played.size() < record->played.size() ||
                   deal->GetShown().claimed != record->claimed) {
            // A card goes from its hand to the trick, or a claim adds a count.
            deal->CatchUp(*record);
            deal->ResetRegion();
        } else {
            deal->CatchUp(*record); // a call lays out the auction itself
        }
    }
    if (score.Rebuild())
        score.ResetRegion();
    bool isClaimChildChanged = false;
    const bool isClaimChanged = UpdateClaim(&isClaimChildChanged);
    const bool isPanelChanged = UpdateAnalysisPanel();
    const TableLayoutInput layoutAfter = GetLayoutInput(getLastSize());
    if (isRebuilt || GetChildCount() != childrenBefore || isClaimChildChanged ||
        layoutAfter.currentDealer != layoutBefore.currentDealer ||
        layoutAfter.currentState != layoutBefore.currentState ||
        layoutAfter.nextDealer != layoutBefore.nextDealer ||
        layoutAfter.nextState != layoutBefore.nextState)
        ResetRegion();
    else {
        if (isPanelChanged && HasAnalysisPanel())
            analysisPanel.ResetRegion();
        if (isClaimChanged && isClaimShown)
            claimPanel.ResetRegion();
    }
    Check();
}

std::size_t Table::AnalysedDeal() const
{
    const Evening& evening = game.GetEvening();
    const std::size_t recorded = evening.rows.size();
    if (recorded == 0 || recorded > evening.deals.size())
        return npos;
    // After a passed-out deal no pack is dealt until End or a click deals one.
    if (evening.deals.size() == recorded)
        return recorded - 1;
    if (evening.deals.size() == recorded + 1 && evening.deals.back().calls.empty())
        return recorded - 1;
    return npos;
}

bool Table::HasAnalysisPanel() const
{
    return isAnalysisOffered && isAnalysisShown;
}

void Table::SetAnalyses(const DealAnalyses* analyses_)
{
    analyses = analyses_;
    ShowAnalysis();
}

bool Table::UpdateAnalysisPanel()
{
    const std::size_t index = analyses != nullptr ? AnalysedDeal() : npos;
    isAnalysisOffered = index != npos;
    if (!isAnalysisOffered)
        return false;
    const Evening& evening = game.GetEvening();
    return analysisPanel.Show(MakeAnalysisText(analyses->StateOf(index), evening.deals[index],
                                               analyses->AnalysisOf(index)));
}

void Table::ShowAnalysis()
{
    const unsigned childrenBefore = GetChildCount();
    const bool isChanged = UpdateAnalysisPanel();
    if (GetChildCount() != childrenBefore)
        ResetRegion();
    else if (isChanged && HasAnalysisPanel())
        analysisPanel.ResetRegion();
}

void Table::SetAnalysisShown(bool isShown)
{
    if (isShown == isAnalysisShown)
        return;
    const unsigned childrenBefore = GetChildCount();
    isAnalysisShown = isShown;
    if (GetChildCount() != childrenBefore)
        ResetRegion();
}

void Table::ToggleAnalysis()
{
    LogLine(isAnalysisShown ? "analysis hidden" : "analysis shown");
    SetAnalysisShown(!isAnalysisShown);
}

void Table::SetClaimChecker(Analyser* checker)
{
    claimChecker = checker;
    claim = PendingClaim();
    ShowClaim();
}

void Table::SendClaim()
{
    pending.push_back({PendingStep::CLAIM, Command()});
}

namespace {

Command ClaimCommand()
{
    Command command;
    command.kind = CMD_CLAIM;
    return command;
}

} // namespace

bool Table::CanClaim() const
{
    return claimChecker != nullptr && claim.kind == PendingClaim::NONE &&
           game.Refusal(ClaimCommand()).empty();
}

bool Table::MakeClaim()
{
    const Command command = ClaimCommand();
    if (claim.kind == PendingClaim::DOUBTFUL) {
        LogLine("claim accepted");
        return Apply(command);
    }
    if (claim.kind == PendingClaim::CHECKING) {
        LogLine("claim: the solver is checking it");
        return false;
    }
    const std::string why = game.Refusal(command);
    if (!why.empty() || claimChecker == nullptr) {
        LogLine("claim refused: " + (why.empty() ? std::string("no solver to check it") : why));
        return false;
    }
    const DealRecord& record = game.GetEvening().deals.back();
    claim.kind = PendingClaim::CHECKING;
    claim.deal = record;
    claim.key = ++claimKeys;
    claim.remaining = TricksRemaining(record);
    claim.sure = 0;
    LogLine("claim made");
    claimChecker->CheckClaim(claim.key, record, DeclaringSide(record));
    ShowClaim();
    return true;
}

bool Table::ClaimChecked(const AnalyserResult& result)
{
    if (result.kind != AnalyserResult::CLAIM || claim.kind != PendingClaim::CHECKING ||
        result.key != claim.key || result.deal != claim.deal)
        return false;
    const ClaimCheck& check = result.claim;
    if (!check.Ok()) {
        // The players settle it at the table as they would without the solver.
        LogLine(check.error);
        claim = PendingClaim();
        ShowClaim();
        return true;
    }
    if (check.Holds()) {
        LogLine("claim holds");
        claim = PendingClaim();
        Apply(ClaimCommand());
        return true;
    }
    LogLine("claim doubtful: " + std::to_string(check.sure) + " of " +
            std::to_string(check.remaining));
    claim.kind = PendingClaim::DOUBTFUL;
    claim.sure = check.sure;
    claim.remaining = check.remaining;
    ShowClaim();
    return true;
}

bool Table::UpdateClaim(bool* isChildChanged)
{
    if (claim.kind != PendingClaim::NONE) {
        const DealRecord* current = DealInProgress(game.GetEvening());
        if (current == nullptr || *current != claim.deal) {
            LogLine("claim withdrawn");
            claim = PendingClaim();
        }
    }
    const bool wasOffered = isClaimOffered;
    const bool wasShown = isClaimShown;
    isClaimOffered = CanClaim();
    isClaimShown = claim.kind != PendingClaim::NONE;
    *isChildChanged = isClaimOffered != wasOffered || isClaimShown != wasShown;
    return claimPanel.Show(claim);
}

void Table::ShowClaim()
{
    bool isChildChanged = false;
    const bool isChanged = UpdateClaim(&isChildChanged);
    if (isChildChanged)
        ResetRegion();
    else if (isChanged && isClaimShown)
        claimPanel.ResetRegion();
}

void Table::ReleasePointer(PointerId pointer, const sf::Vector2f& atPos)
{
    MainBox::ReleasePointer(pointer, atPos);
    // The widget that took the release has finished: now the game may change
    // and widgets may go.
    ApplyPending();
}

void Table::Check() const
{
    for (const Player& p : players)
        VB_ASSERT(&p.getTable() == this);
    for (const std::unique_ptr<Deck>& d : decks) {
        VB_ASSERT(d != nullptr && &d->getTable() == this);
        d->Check();
    }
    if (deal != nullptr) {
        VB_ASSERT(deal->cards == &decks[0]->cards);
        deal->Check();
    }
    Box::Check();
}

TableLayoutInput Table::GetLayoutInput(const sf::Vector2f& size) const
{
    TableLayoutInput in;
    in.size = size;
    in.sideFraction = sideBar.fract;
    in.deckFraction = deckBar.fract;
    in.seatFraction = seatDonut.fract;
    in.viewer = viewer;
    const Evening& evening = game.GetEvening();
    in.currentDealer = evening.packs[0].dealer;
    in.currentState = evening.packs[0].state;
    in.nextDealer = evening.packs[1].dealer;
    in.nextState = evening.packs[1].state;
    return in;
}

unsigned Table::GetChildCount() const
{
    const unsigned fixed = 6 + static_cast<unsigned>(players.size());
    return fixed + (game.CanUndo() ? 1u : 0u) + (game.CanRedo() ? 1u : 0u) +
           (isAnalysisOffered ? 1u : 0u) + (HasAnalysisPanel() ? 1u : 0u) +
           (isClaimOffered ? 1u : 0u) + (isClaimShown ? 1u : 0u);
}

bool Table::OptionalChildAt(unsigned index, OptionalChild* which) const
{
    const bool isPresent[optionalChildren] = {game.CanUndo(),     game.CanRedo(), isAnalysisOffered,
                                              HasAnalysisPanel(), isClaimOffered, isClaimShown};
    unsigned k = 10;
    for (unsigned child = 0; child < optionalChildren; ++child) {
        if (!isPresent[child])
            continue;
        if (k == index) {
            *which = static_cast<OptionalChild>(child);
            return true;
        }
        ++k;
    }
    return false;
}

Box& Table::GetChild(unsigned index)
{
    switch (index) {
    case 0:
        return score;
    case 1:
    case 2:
    case 3:
    case 4:
        return players.at(index - 1);
    case 5:
        if (deal != nullptr)
            return *deal;
        return CurrentDeck();
    case 6:
        return NextDeck();
    case 7:
        return deckBar;
    case 8:
        return sideBar;
    case 9:
        return seatDonut;
    default: {
        // The buttons and the panel are children only while they have
        // something to offer.
        OptionalChild which = UNDO_BUTTON;
        if (index >= 10 + optionalChildren)
            AssertFail("0", __FILE__, __LINE__);
        if (!OptionalChildAt(index, &which))
            AssertFail("index < GetChildCount()", __FILE__, __LINE__);
        switch (which) {
        case UNDO_BUTTON:
            return undoButton;
        case REDO_BUTTON:
            return redoButton;
        case ANALYSIS_BUTTON:
            return analysisButton;
        case ANALYSIS_PANEL:
            return analysisPanel;
        case CLAIM_BUTTON:
            return claimButton;
        default:
            return claimPanel;
        }
    }
    }
}

Region Table::GetChildRegion(unsigned index, const sf::Vector2f& size) const
{
    const TableLayout t = LayOutTable(GetLayoutInput(size));
    sideBar.isReversed = t.isPanelFar;
    deckBar.isReversed = t.isDeckFar;
    switch (index) {
    case 0:
        return t.score;
    case 1:
    case 2:
    case 3:
    case 4:
        return t.seats[index - 1];
    case 5:
        if (deal != nullptr)
            return Region(t.inner, 0.f, 12);
        return t.currentDeck;
    case 6:
        return t.nextDeck;
    case 7:
        if (deckBar.fract > t.deckBarLimit)
            deckBar.fract = deckBar.savedFract = t.deckBarLimit;
        return t.deckBar;
    case 8:
        return t.sideBar;
    case 9:
        return t.seatDonut;
    default: {
        OptionalChild which = UNDO_BUTTON;
        if (index >= 10 + optionalChildren)
            AssertFail("0", __FILE__, __LINE__);
        if (!OptionalChildAt(index, &which))
            AssertFail("index < GetChildCount()", __FILE__, __LINE__);
        switch (which) {
        case UNDO_BUTTON:
            return t.undoButton;
        case REDO_BUTTON:
            return t.redoButton;
        case ANALYSIS_BUTTON:
            return t.analysisButton;
        case CLAIM_BUTTON:
            return t.claimButton;
        default:
            return t.score;
        }
    }
    }
}
