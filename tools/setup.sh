# Shared by play.sh and test.sh: installs the Debian packages that are missing.
# Safe to run again: nothing is fetched when everything is installed.

# fonts-noto-core: the card-back pattern sign, which Liberation Sans lacks.
# libdds-dev: the double-dummy solver behind the analysis of each deal and claims.
# libxi-dev: touch screens through XInput 2.2 (several fingers at once).
# libfreetype-dev: glyph metrics for measuring text without glyph pages.
# libcairo2-dev: the hand records, drawn as a PDF.
GAME_PACKAGES=(cmake make g++ pkg-config libsfml-dev libfontconfig-dev libxi-dev fonts-liberation
    fonts-noto-core libdds-dev libfreetype-dev libcairo2-dev)
# x11-apps: xwd, for the smoke test's screenshot of the real window.
# poppler-utils: pdftotext, pdfinfo and pdffonts, which read the hand records' PDF back.
TEST_PACKAGES=(xvfb xauth xdotool x11-apps libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils
    poppler-utils)

install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
