/*
 * Turns the argument list into a CommandLine or an error message, and holds the help text.
 * ParseCommandLine walks the arguments once from left to right; an option's value is checked as
 * soon as it is read, and the first bad one ends the parse with its message. Options that
 * contradict each other are looked for after the walk, so their order on the command line does not
 * matter. Nothing is carried out here: the filled struct goes back to the caller, and RunGame acts
 * on it.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "app/autoplay/Skill.h"
#include "core/Modules.h"
#include "persistence/DateText.h"
#include "platform/services/desktop/DesktopServices.h"
#include "platform/purchasing/Purchasing.h"

namespace {
// True when the whole text is one number that fits T. from_chars skips no blanks and takes no
// leading plus sign, and an empty text or an overflow comes back as an error code.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing characters: "12x" reads 12, stops at the x and fails. In that
    // case out already holds 12, so a caller must not use it after a false.
    return ec == std::errc() && end == text.data() + text.size();
}

// "WHAT:FRAME" with a frame from 1; false when either half is missing or the frame is not a number.
bool SplitAtFrame(const std::string& text, std::string& what, int& frame) {
    // The last colon splits, so WHAT may hold colons itself: "A:B:5" gives "A:B" and 5. A colon at
    // position 0 means WHAT is empty.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    what = text.substr(0, colon);
    // With the colon at the very end, substr yields an empty text, which ParseNumber refuses. By
    // then the name has been written, so both outputs count only after a true.
    return ParseNumber(text.substr(colon + 1), frame) && frame >= 1;
}
// The pickups that change the hero; the others (bananas, keys, boxes, revivals) need no debug way in.
bool IsGivable(ItemType t) {
    // A new ItemType falls to the default and is refused until it is listed here; the list is
    // repeated by hand in the usage text and in the --debug-give message.
    switch (t) {
    case ItemType::Skateboard: case ItemType::FlyingCarpet: case ItemType::Rhino: case ItemType::Bird:
    case ItemType::Apple: case ItemType::Magnet: case ItemType::Protect: case ItemType::X2Banana: return true;
    default: return false;
    }
}
}  // namespace

// The names, limits and defaults in this text are typed by hand. A change in ParseCommandLine or
// in CommandLine's initial values has to be made here as well.
std::string UsageText() {
    return "usage: zumbora [options]   (bash scripts/play.sh passes its arguments on: play.sh --level 5)\n"
           "how to play: the monkey runs by itself. Space or Up (or a click or tap, held) jumps, held\n"
           "  longer glides; Down (or a swipe down) drops and rolls; Right (or a swipe right) surfs;\n"
           "  Escape is the back key (pause). Menus are played with the mouse.\n"
           "  --headless        no window, no audio device, fixed time step\n"
           "  --frames N        stop after N frames\n"
           "  --seed S          seed of the random generator (default 1)\n"
           "  --data-dir DIR    folder of the save store\n"
           "  --assets DIR      read assets from DIR\n"
           "  --no-save         play a fresh game kept in memory; nothing is saved\n"
           "  --scene NAME      start in scene NAME instead of Boot (Demo shows the renderer)\n"
           "  --size WxH        window or headless picture size in pixels (default 1280x720)\n"
           "  --screenshot N:FILE  save frame N (from 1) as a PNG; may be repeated\n"
           "  --dump-store      print every store entry (key, type, value) and exit\n"
           "  --dump-state FILE write the game's state (global state, play screen, hero, popups) as JSON\n"
           "                    to FILE when the run ends\n"
           "  --level N         play campaign level N (1..72)\n"
           "  --endless         play the endless run\n"
           "  --autoplay        a bot plays the run (taps, holds and swipes like a player)\n"
           "  --record FILE     write every touch, mouse and key event with its frame to FILE\n"
           "  --replay FILE     play the events of FILE back at their frames, ignoring real input\n"
           "  --trace FILE      write the hero's position every frame to FILE\n"
           "  --debug-panel     show the play scene's test panel and the frame counter\n"
           "  --autoplay-revive yes|no  whether the bot revives the hero when it can pay (default yes)\n"
           "  --autoplay-skill S  the bot plays as a player of skill S: full (default), good, beginner,\n"
           "                    or REACTION:NOISE:LOOKAHEAD (seconds late, seconds either way, units seen)\n"
           "  --debug-dead N    the hero dies at frame N (to try the revive box and what follows)\n"
           "  --debug-give TYPE:FRAME  the hero takes item TYPE at frame FRAME as if it ran into it\n"
           "                    (Skateboard, FlyingCarpet, Rhino, Bird, Apple, Magnet, Protect, X2Banana)\n"
           "  --debug-bananas N:FRAME  lay N bananas in a row ahead of the hero at frame FRAME\n"
           "  --debug-stock TYPE:N     the run starts owning N of item TYPE (Magnet, X2Banana, Protect, Reborn)\n"
           "  --language CODE   choose the language (EN, VN) as the language box would, then start\n"
           "  --server URL      the game's web server (more games), e.g. http://127.0.0.1:8080/\n"
           "  --now \"YYYY-MM-DD HH:MM:SS\"  the game's local date and time at start; it runs on from\n"
           "                    there with the game's real time (days, the daily reward, the wheel's hour)\n"
           "  --goto NAME       after Boot has made the managers, go to scene NAME (Menu, Chapter, Shop, ...)\n"
           "  --debug-levels N  the save holds levels 1..N finished (3, 2, 1 stars in turn) and N+1 open\n"
           "  --from-boot       with --autoplay: start at Boot and go through the menus to the level (or,\n"
           "                    with --endless, the endless button) and back to the chapter screen\n"
           "  --events FILE     write the analytics events log (JSON lines) to FILE\n"
           "  --ads MODE        every rewarded video: finished, skipped, failed, or none ready\n"
           "                    (headless default: none; in a window the player decides)\n"
           "  --games-service signin|fail  whether the local games-service player signs in (default signin)\n"
           "  --store-answer MODE  how the test store answers a purchase: ask (a buy/cancel dialog),\n"
           "                    approve, cancel, fail:REASON (UserCancelled, ProductUnavailable,\n"
           "                    PaymentDeclined, AlreadyOwned, ...) or never (default: ask, headless approve)\n"
           "  --store-ready S   the test store becomes ready S real seconds after start (default 1)\n"
           "  --renderer R      how a window draws: auto (default: the GPU, or software when there is\n"
           "                    none), software, or gpu (SDL_RENDER_DRIVER, when set, wins)\n"
           "  --verbose         print the game's trace of play too (pieces laid, deaths, revivals, spins)\n"
           "  --help            this text\n";
}

// Expects the arguments without the program's name, which would be refused as an unknown option. A
// repeated option with a single value keeps the last one, while the screenshot and debug lists
// collect. On an error the half-filled struct is dropped and options stays empty. --help does not
// cut the walk short, so a bad option after it is still reported.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        // This refers to the element, not to the index, so it still names the option after value()
        // has moved i on; the messages built from it further down need that.
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with a dash, and moves i onto
        // it so that the loop goes on behind it. At the end of the list it returns false and
        // leaves out alone.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for each option, so no value is left over from the one before.
        std::string v;
        if (a == "--headless") cl.headless = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--dump-store") cl.dumpStore = true;
        else if (a == "--debug-panel") cl.debugPanel = true;
        else if (a == "--verbose") cl.verbose = true;
        else if (a == "--no-save") cl.noSave = true;
        else if (a == "--renderer") {
            // value() has to come first in conditions like this one: it fills v, and when it fails
            // the || skips the rest.
            if (!value(v) || (v != "auto" && v != "software" && v != "gpu"))
                return {std::nullopt, "--renderer needs auto, software or gpu"};
            // The check above has let three words through, so the last arm can stand for "auto".
            cl.renderer = v == "software" ? WindowOptions::Renderer::Software
                          : v == "gpu"    ? WindowOptions::Renderer::Gpu
                                          : WindowOptions::Renderer::Auto;
        }
        else if (a == "--dump-state") {
            // An empty argument is refused here and in the similar options below, because an empty
            // string in CommandLine means the option was not given.
            if (!value(cl.dumpState) || cl.dumpState.empty()) return {std::nullopt, "--dump-state needs a file"};
        } else if (a == "--frames") {
            // -1 in this field means no limit was given, so a negative number from outside must
            // not get in. 0 is accepted.
            if (!value(v) || !ParseNumber(v, cl.frames) || cl.frames < 0)
                return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
        } else if (a == "--seed") {
            // The seed is unsigned, and from_chars then takes no minus sign, so "-1" is refused
            // instead of wrapping round.
            if (!value(v) || !ParseNumber(v, cl.seed)) return {std::nullopt, "--seed needs a whole number"};
            // The default seed is 1, so the number alone could not tell "--seed 1" from no --seed.
            cl.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir) || cl.dataDir.empty()) return {std::nullopt, "--data-dir needs a folder"};
        } else if (a == "--assets") {
            if (!value(cl.assetsDir) || cl.assetsDir.empty()) return {std::nullopt, "--assets needs a folder"};
        } else if (a == "--scene") {
            if (!value(cl.scene) || cl.scene.empty()) return {std::nullopt, "--scene needs a scene name"};
        } else if (a == "--size") {
            // "1280x720" has its x at 4, which gives "1280" and "720". A second x ends up in the
            // height's text and fails there.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            // The npos test must stay in front: npos + 1 wraps to 0, and the height would then be
            // read from the whole text.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), cl.width) ||
                !ParseNumber(v.substr(x + 1), cl.height) || cl.width <= 0 || cl.height <= 0)
                return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720"};
        } else if (a == "--screenshot") {
            // The first colon splits here, unlike in SplitAtFrame, because the number stands in
            // front and the file name may hold colons of its own: "60:a:b.png" saves frame 60 as
            // "a:b.png".
            const size_t colon = value(v) ? v.find(':') : std::string::npos;
            int frame = 0;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= v.size())
                return {std::nullopt, "--screenshot needs FRAME:FILE with a frame number from 1, e.g. 60:shot.png"};
            // Keyed by frame, so a second file for the same frame replaces the first, and
            // different frames add up.
            cl.screenshots[frame] = v.substr(colon + 1);
        } else if (a == "--level") {
            // 0 is refused because the field uses it for "no level asked"; scripted() and the
            // checks after the loop test for level > 0.
            if (!value(v) || !ParseNumber(v, cl.level) || cl.level < 1 || cl.level > 72)
                return {std::nullopt, "--level needs a level number from 1 to 72"};
        } else if (a == "--endless") {
            cl.endless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--autoplay-revive") {
            if (!value(v) || (v != "yes" && v != "no")) return {std::nullopt, "--autoplay-revive needs yes or no"};
            cl.autoplayRevive = v == "yes";
        } else if (a == "--autoplay-skill") {
            // Parse serves as a check here: its result is dropped and the text itself is stored.
            if (!value(v) || !AutoPlaySkill::Parse(v))
                return {std::nullopt, "--autoplay-skill needs full, good, beginner or REACTION:NOISE:LOOKAHEAD"};
            cl.autoplaySkill = v;
        } else if (a == "--debug-dead") {
            // 0 stands for "no forced death" in this field, hence the lower limit of 1.
            if (!value(v) || !ParseNumber(v, cl.debugDeadFrame) || cl.debugDeadFrame < 1)
                return {std::nullopt, "--debug-dead needs a frame number from 1"};
        } else if (a == "--debug-give") {
            std::string name;
            int frame = 0;
            // Each step runs only if the one before succeeded. "Rhino:120" splits into "Rhino" and
            // 120 and the name is looked up; a missing value, a bad frame or an unknown name all
            // leave item empty.
            const std::optional<ItemType> item = value(v) && SplitAtFrame(v, name, frame)
                                                     ? FromName<ItemType>(name) : std::nullopt;
            // item must be tested before it is dereferenced. A real ItemType can still be refused
            // here, when IsGivable does not list it.
            if (!item || !IsGivable(*item))
                return {std::nullopt, "--debug-give needs TYPE:FRAME with TYPE one of Skateboard, FlyingCarpet, "
                                      "Rhino, Bird, Apple, Magnet, Protect, X2Banana, e.g. Rhino:120"};
            // Kept in the order given, not sorted by frame.
            cl.debugGives.push_back({*item, frame});
        } else if (a == "--debug-bananas") {
            std::string count;
            int frame = 0, n = 0;
            // "20:120" splits into the count text "20" and frame 120; the count is then parsed
            // separately and held to 1..200.
            if (!value(v) || !SplitAtFrame(v, count, frame) || !ParseNumber(count, n) || n < 1 || n > 200)
                return {std::nullopt, "--debug-bananas needs N:FRAME with N from 1 to 200, e.g. 20:120"};
            cl.debugBananas.push_back({n, frame});
        } else if (a == "--debug-stock") {
            std::string name;
            int count = 0;
            // SplitAtFrame is borrowed for TYPE:N. Its rule that the number starts at 1 becomes
            // the lower limit of the count, so "Protect:3" passes and "Protect:0" does not.
            const std::optional<TypeItemBuy> item =
                value(v) && SplitAtFrame(v, name, count) ? FromName<TypeItemBuy>(name) : std::nullopt;
            // StockOf decides which items qualify: a valid name for which it yields nothing is
            // refused like an unknown one.
            if (!item || !Modules::StockOf(*item))
                return {std::nullopt, "--debug-stock needs TYPE:N with TYPE one of Magnet, X2Banana, Protect, Reborn "
                                      "and N from 1, e.g. Protect:3"};
            cl.debugStocks.push_back({*item, count});
        } else if (a == "--language") {
            // Any code that is not empty passes here; RunGame compares it with the game's language
            // list later, once the assets are set up.
            if (!value(cl.language) || cl.language.empty()) return {std::nullopt, "--language needs a code, e.g. VN"};
        } else if (a == "--server") {
            // The prefixes are compared exactly, so the scheme has to be in lower case.
            if (!value(cl.server) || !(cl.server.starts_with("http://") || cl.server.starts_with("https://")))
                return {std::nullopt, "--server needs an http:// or https:// address, e.g. http://127.0.0.1:8080/"};
            // Stored with a closing slash whether or not one was typed.
            if (!cl.server.ends_with("/")) cl.server += '/';
        } else if (a == "--now") {
            // Checked here so that a bad date stops the start with a message; the text is kept,
            // and RunGame parses it again to set the clock.
            if (!value(cl.now) || !DateText::Parse(cl.now))
                return {std::nullopt, "--now needs a local date and time \"YYYY-MM-DD HH:MM:SS\", e.g. \"2024-03-05 10:00:00\""};
        } else if (a == "--goto") {
            if (!value(cl.gotoScene) || cl.gotoScene.empty()) return {std::nullopt, "--goto needs a scene name, e.g. Chapter"};
        } else if (a == "--debug-levels") {
            // Unlike --level, 0 is a real request: a save with no level finished and level 1 open.
            // The field's -1 means not asked.
            if (!value(v) || !ParseNumber(v, cl.debugLevels) || cl.debugLevels < 0 || cl.debugLevels > 72)
                return {std::nullopt, "--debug-levels needs a number of finished levels from 0 to 72"};
        } else if (a == "--from-boot") {
            cl.fromBoot = true;
        } else if (a == "--events") {
            if (!value(cl.eventsFile) || cl.eventsFile.empty()) return {std::nullopt, "--events needs a file"};
        } else if (a == "--ads") {
            // DesktopServices owns the list of modes, here and for --games-service; the messages
            // and the usage text repeat it by hand.
            if (!value(cl.ads) || !DesktopServices::IsAdsMode(cl.ads))
                return {std::nullopt, "--ads needs finished, skipped, failed or none"};
        } else if (a == "--games-service") {
            if (!value(cl.gamesService) || !DesktopServices::IsGamesServiceMode(cl.gamesService))
                return {std::nullopt, "--games-service needs signin or fail"};
        } else if (a == "--store-answer") {
            // Needed as an output argument; what counts is whether the name is known, and the
            // answer is stored as text.
            PurchaseFailureReason reason;
            // rfind with position 0 can match only at the start, which makes it a prefix test, and
            // substr(5) skips "fail:". From "fail:PaymentDeclined" the name looked up is
            // "PaymentDeclined".
            if (!value(cl.storeAnswer) ||
                !(cl.storeAnswer == "ask" || cl.storeAnswer == "approve" || cl.storeAnswer == "cancel" ||
                  cl.storeAnswer == "never" ||
                  (cl.storeAnswer.rfind("fail:", 0) == 0 && PurchaseFailureReasonFromName(cl.storeAnswer.substr(5), reason))))
                return {std::nullopt, "--store-answer needs ask, approve, cancel, never or fail:REASON, e.g. fail:PaymentDeclined"};
        } else if (a == "--store-ready") {
            // Fractions such as 1.5 are accepted, as the field is a float. Its -1 means the
            // setting decides, so negative input is refused.
            if (!value(v) || !ParseNumber(v, cl.storeReadyDelay) || cl.storeReadyDelay < 0)
                return {std::nullopt, "--store-ready needs a number of seconds, 0 or more"};
        } else if (a == "--record" || a == "--replay" || a == "--trace") {
            // The three options differ just in the field they fill, so one reference picks it and
            // the check is shared.
            std::string& file = a == "--record" ? cl.recordFile : a == "--replay" ? cl.replayFile : cl.traceFile;
            if (!value(file) || file.empty()) return {std::nullopt, a + " needs a file"};
        } else {
            // A word without dashes lands here too, since there are no positional arguments.
            return {std::nullopt, "unknown option '" + a + "' (see --help)"};
        }
    }
    // From here on the whole command line is known. These rules look at the finished struct, and
    // the first one broken gives the message.
    if (cl.noSave && !cl.dataDir.empty()) return {std::nullopt, "--no-save and --data-dir both choose the store; give one"};
    if (cl.level > 0 && cl.endless) return {std::nullopt, "--level and --endless choose different runs; give one"};
    if (cl.fromBoot && !cl.autoplay) return {std::nullopt, "--from-boot goes with --autoplay"};
    // --endless is left out on purpose of the rule: with --from-boot it is a valid pair, as the
    // usage text describes.
    if (cl.fromBoot && cl.level > 0) return {std::nullopt, "--from-boot plays the level the menus lead to; leave out --level"};
    if (!cl.gotoScene.empty() && (cl.level > 0 || cl.endless || cl.fromBoot))
        return {std::nullopt, "--goto and a run (--level, --endless, --from-boot) both choose the first screen; give one"};
    if (cl.autoplay && !cl.replayFile.empty())
        return {std::nullopt, "--autoplay and --replay both play the run; give one"};
    // Without the first test, two options that were not given would compare equal as empty strings
    // and be refused.
    if (!cl.recordFile.empty() && cl.recordFile == cl.replayFile)
        return {std::nullopt, "--record would overwrite the file --replay reads"};
    // scripted() is also true for --goto and --from-boot, so --scene is refused with those as
    // well.
    if (cl.scripted() && !cl.scene.empty())
        return {std::nullopt, "--scene cannot be combined with a run (--level, --endless, --autoplay, --replay)"};
    return {cl, ""};
}
