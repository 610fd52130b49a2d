# A scratch apt configuration in a folder of its own: apt then reads and
# writes nothing of the machine's package manager, and the machine's
# architectures are never touched. Sourced by the scripts that fetch from
# Debian's archive (tools/sources/fetch.sh, tools/cross/sysroot.sh).
#
# scratch_apt STATE SOURCES [LINE...]: makes STATE the whole of apt's world,
# with SOURCES as its sources.list and each LINE added to its configuration,
# reads the archive's lists, and exports APT_CONFIG for the apt commands
# that follow.
SCRATCH_APT_KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg

scratch_apt() {
  local state=$1 sources=$2 line
  shift 2
  [ -f "$SCRATCH_APT_KEYRING" ] ||
    { echo "$SCRATCH_APT_KEYRING is missing: install debian-archive-keyring" >&2; return 1; }
  mkdir -p "$state"/{etc/apt.conf.d,etc/preferences.d,lists/partial,archives/partial}
  touch "$state/status"
  printf '%s\n' "$sources" >"$state/etc/sources.list"
  cat >"$state/apt.conf" <<CONFIG
Dir::Etc "$state/etc";
Dir::Etc::SourceList "$state/etc/sources.list";
Dir::Etc::SourceParts "$state/etc/sources.list.d";
Dir::Etc::Parts "$state/etc/apt.conf.d";
Dir::Etc::Preferences "$state/etc/preferences";
Dir::Etc::PreferencesParts "$state/etc/preferences.d";
Dir::State "$state";
Dir::State::Lists "$state/lists";
Dir::State::status "$state/status";
Dir::Cache "$state";
Dir::Cache::archives "$state/archives";
Acquire::Languages "none";
APT::Sandbox::User "$(id -un)";
CONFIG
  for line in "$@"; do echo "$line" >>"$state/apt.conf"; done
  export APT_CONFIG=$state/apt.conf
  apt-get -q update >"$state/update.log" 2>&1 || { cat "$state/update.log" >&2; return 1; }
}
