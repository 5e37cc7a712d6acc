# Sourced by the scripted tests. require_tools TOOL...: exits 77 (reported as skipped) when a
# tool is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}
