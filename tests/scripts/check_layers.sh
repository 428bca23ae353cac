#!/usr/bin/env bash
# Fails when a source file under the given folder (src/) reaches across the layers:
#   core  <  catalogue  <  each feature (features/<name>)  <  app
# A file may use its own layer and the layers below it; a feature never uses another feature,
# and nothing below app uses app. Looked at: #include "..." lines (also relative ones and names
# found through the QML include folders), the QML types a view uses (by the file or the C++
# class that defines them), QML imports of a feature's module, and the addresses of QML files
# ("Liftora/<path>.qml"). The route table names every screen's view and is exempt.
# Prints one line per crossing, "file:line: <from> -> <to>: <what>".
set -uo pipefail
src=$(cd "$1" && pwd)
cd "$src" || exit 2
exempt="core/navigation/routes.cpp"

layer_of() {
  case $1 in
    features/*) local rest=${1#features/}; echo "features/${rest%%/*}" ;;
    catalogue/*) echo catalogue ;;
    core/*) echo core ;;
    app/*) echo app ;;
    *) echo "" ;;
  esac
}
rank_of() {
  case $1 in
    core) echo 0 ;;
    catalogue) echo 1 ;;
    features/*) echo 2 ;;
    app) echo 3 ;;
  esac
}
# Whether a file of layer $1 may use layer $2.
allowed() {
  [[ -z $2 || $1 == "$2" || $1 == app ]] && return 0
  (($(rank_of "$2") < $(rank_of "$1")))
}

crossings=0
report() { # file line from to what
  echo "$1:$2: $3 -> $4: $5"
  crossings=$((crossings + 1))
}

mapfile -t cpp_files < <(find core catalogue features app -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
mapfile -t qml_files < <(find core catalogue features app -type f -name '*.qml' 2>/dev/null | sort)

# QML type name -> layer: the views by file name, the C++ types by their registration.
declare -A type_layer
for f in "${qml_files[@]}"; do
  name=$(basename "$f" .qml)
  type_layer[$name]=$(layer_of "$f")
done
while IFS=$'\t' read -r f name; do
  type_layer[$name]=$(layer_of "$f")
done < <(awk '
  /^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_]+/ { match($0, /(class|struct)[[:space:]]+[A-Za-z_]+/); split(substr($0, RSTART, RLENGTH), w, /[[:space:]]+/); last = w[2] }
  /QML_ELEMENT/ { print FILENAME "\t" last }
  /QML_NAMED_ELEMENT\(/ { match($0, /QML_NAMED_ELEMENT\([A-Za-z_]+\)/); print FILENAME "\t" substr($0, RSTART + 18, RLENGTH - 19) }
' $(grep -l 'QML_ELEMENT\|QML_NAMED_ELEMENT' "${cpp_files[@]}" /dev/null))

# Header base name -> the files of that name, for quoted includes found through include folders.
declare -A by_basename
for f in "${cpp_files[@]}"; do
  by_basename[$(basename "$f")]+="$f "
done

# A QML file address (Liftora/<path>.qml) in a line.
check_addresses() { # file layer
  local file=$1 from=$2 hit line path to
  while IFS=: read -r line hit; do
    path=${hit#Liftora/}
    to=$(layer_of "$path")
    allowed "$from" "$to" || report "$file" "$line" "$from" "$to" "view address $path"
  done < <(grep -noE 'Liftora/[A-Za-z0-9_/]+\.qml' "$file")
}

for f in "${cpp_files[@]}"; do
  from=$(layer_of "$f")
  dir=$(dirname "$f")
  while IFS=: read -r line inc; do
    target=""
    if [[ -f $dir/$inc ]]; then
      target=$(realpath -m --relative-to="$src" "$dir/$inc")
    elif [[ -f $inc ]]; then
      target=$inc
    elif [[ $inc != */* && -n ${by_basename[$inc]:-} ]]; then
      # Through an include folder: the nearest layer of that name decides.
      for candidate in ${by_basename[$inc]}; do
        target=$candidate
        [[ $(layer_of "$candidate") == "$from" ]] && break
      done
    fi
    [[ -z $target ]] && continue # a generated header or a library's
    to=$(layer_of "$target")
    allowed "$from" "$to" || report "$f" "$line" "$from" "$to" "#include \"$inc\""
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p; t; s/.*//p' "$f" | grep -n . | grep -v '^[0-9]*:$')
  [[ $f == "$exempt" ]] || check_addresses "$f" "$from"
done

for f in "${qml_files[@]}"; do
  from=$(layer_of "$f")
  self=$(basename "$f" .qml)
  # Types used: "Name {" (an object), "Name." (a singleton, an enum, an attached property; not
  # "Name.qml", an address, checked below).
  while IFS=: read -r line name; do
    name=${name%%[!A-Za-z0-9_]*}
    [[ $name == "$self" ]] && continue
    to=${type_layer[$name]:-}
    allowed "$from" "$to" || report "$f" "$line" "$from" "$to" "QML type $name"
  done < <(sed -E 's://.*$::' "$f" | grep -noE '(^|[^A-Za-z0-9_.])[A-Z][A-Za-z0-9_]*[[:space:]]*(\{|\.[a-pr-zA-Z_])' | sed -E 's/:[^A-Z]*/:/')
  # A layer's QML module: "import Liftora.features.workout" (its folder), "import Liftora.core",
  # "import Liftora.catalogue", or a feature by name ("import Liftora.Workout").
  while IFS=: read -r line module; do
    case $module in
      Liftora.features.*) to="features/${module#Liftora.features.}"; to=${to%%.*} ;;
      Liftora.core | Liftora.catalogue) to=${module#Liftora.} ;;
      *) to="features/$(echo "${module#Liftora.}" | tr '[:upper:]' '[:lower:]')" ;;
    esac
    allowed "$from" "$to" || report "$f" "$line" "$from" "$to" "import $module"
  done < <(grep -noE '^[[:space:]]*import[[:space:]]+Liftora\.[A-Za-z.]+' "$f" | sed -E 's/:[[:space:]]*import[[:space:]]+/:/')
  # The bare "import Liftora" is the app's module, which imports every layer.
  while IFS=: read -r line _; do
    allowed "$from" app || report "$f" "$line" "$from" app "import Liftora"
  done < <(grep -nE '^[[:space:]]*import[[:space:]]+Liftora[[:space:]]*(//.*)?$' "$f")
  check_addresses "$f" "$from"
done

if ((crossings > 0)); then
  echo "$crossings reference(s) cross the layers (core < catalogue < one feature < app)." >&2
  exit 1
fi
echo "No reference crosses the layers (${#cpp_files[@]} C++ and ${#qml_files[@]} QML files)."
