# shellcheck shell=bash
# Sourced by the scripts that build. They refuse to build in a clone that
# belongs to another user, or into a build folder that another user left:
# what root builds in a user's clone stays root's, and the owner's next build
# cannot write there. Installing the packages is root's part, and
# scripts/deps.sh does only that, so it needs no such check.
#   own_clone_check "<deps.sh purposes>" <build folder>...

own_clone_check() {
  local purposes=$1 script me folder owner
  shift
  script=$(basename "$0")
  me=$(id -un)
  owner=$(stat -c %U .)
  if [[ $(stat -c %u .) != "$(id -u)" ]]; then
    cat >&2 <<MESSAGE
$script: this clone belongs to $owner, and you are $me: a build by $me here
would leave folders that $owner cannot write to. Install the packages as root
with the command that does only that, then build as $owner:
    $( [[ $(id -u) == 0 ]] || echo "sudo " )bash $PWD/scripts/deps.sh $purposes
    bash scripts/$script        (as $owner)
MESSAGE
    exit 1
  fi
  for folder in "$@"; do
    [[ -e $folder && $(stat -c %u "$folder") != "$(id -u)" ]] || continue
    cat >&2 <<MESSAGE
$script: $folder/ belongs to $(stat -c %U "$folder"), left by a build as that user, and $me
cannot write there. Remove it as root, then build again as $me:
    rm -rf $PWD/$folder        (as root)
MESSAGE
    exit 1
  done
}
