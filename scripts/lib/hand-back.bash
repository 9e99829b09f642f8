# Sourced by scripts/test and scripts/wine32: root working in a user's checkout (sudo scripts/test).
#
# take_checkout FOLDER: while root works, the build folders are root's, as Wine wants the folder a
# prefix is made in owned by the user who runs it. When root's command ends (a failure or Ctrl+C too),
# everything root wrote in the checkout is handed back to the checkout's owner, so that the owner's own
# scripts/run, ctest and scripts/package go on in the same folders. Wine's prefixes (build*/wineprefix*)
# are not handed over but removed, at both ends: a prefix names the server folder of the user who made
# it (/tmp/wine-*, that user's alone), so each user's Wine makes its own again. Taken once: a command
# started by one that took the checkout leaves the hand-back to that one. Does nothing for a checkout
# of root's (CI), or for anyone else than root.
take_checkout() {
    local owner
    owner=$(stat -c %u:%g "$1")
    [ "$(id -u)" -eq 0 ] && [ "${owner%%:*}" -ne 0 ] && [ -z "${TROVIX_CHECKOUT_TAKEN:-}" ] || return 0
    export TROVIX_CHECKOUT_TAKEN=1
    taken_checkout=$1
    taken_from=$owner
    trap hand_back_checkout EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    remove_wine_prefixes
    find "$1" -mindepth 1 -maxdepth 1 -name 'build*' -exec chown -hR 0:0 {} +
}

remove_wine_prefixes() {
    find "$taken_checkout" -mindepth 2 -maxdepth 2 -path "$taken_checkout/build*/wineprefix*" -exec rm -rf {} +
}

hand_back_checkout() {
    # The first process of a PID namespace (scripts/test as root) ends the others in it first (-1 there
    # means them), so that nothing writes after the hand-back.
    if [ $$ -eq 1 ]; then kill -s KILL -- -1 2>/dev/null || true; fi
    remove_wine_prefixes
    find "$taken_checkout" -xdev -uid 0 -print0 | xargs -0 -r chown -h "$taken_from"
}
