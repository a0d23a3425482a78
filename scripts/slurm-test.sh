#!/usr/bin/env bash
# Starts a single-node Slurm cluster (munged, slurmctld, slurmd; configuration, keys, state and
# logs in a temporary folder), runs a small sweep as a job array through
# "quellon-cli sweep --slurm" with the merge as a dependent job, and checks that the merged result
# equals a local run byte for byte. The daemons are stopped and the folder removed on every exit.
# Runs as root (the daemons' user) without systemd. Usage: scripts/slurm-test.sh [QUELLON_CLI]
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=$(realpath "${1:-build/bin/quellon-cli}")
[ -x "$CLI" ] || { echo "slurm test: no quellon-cli at $CLI" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "slurm test: must run as root (the daemons run as root)" >&2; exit 1; }
for p in munged mungekey slurmctld slurmd sbatch sinfo squeue; do
  command -v "$p" >/dev/null || { echo "slurm test: $p is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

TMP=$(mktemp -d /tmp/quellon-slurm.XXXXXX)
chmod 755 "$TMP"
PIDS=()
stop_daemons() {
  local status=$?
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  if [ $status -ne 0 ]; then
    echo "slurm test failed; daemon logs:" >&2
    tail -n 20 "$TMP"/*.log >&2 2>/dev/null || true
  fi
  rm -rf "$TMP"
  exit $status
}
trap stop_daemons EXIT
trap 'exit 130' INT TERM

# A TCP port nothing listens on (bash's /dev/tcp: a refused connection), away from Slurm's own.
free_port() {
  local p
  while :; do
    p=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}

# munge: its own key, socket and files.
mkdir -m 711 "$TMP/munge"
mungekey --create --keyfile="$TMP/munge/munge.key" --force >/dev/null
chmod 400 "$TMP/munge/munge.key"
munged --foreground --force --key-file="$TMP/munge/munge.key" --socket="$TMP/munge/socket" \
  --pid-file="$TMP/munge/munged.pid" --log-file="$TMP/munged.log" --seed-file="$TMP/munge/seed" \
  >>"$TMP/munged.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do [ -S "$TMP/munge/socket" ] && break; sleep 0.1; done
[ -S "$TMP/munge/socket" ] || { echo "slurm test: munged did not start" >&2; exit 1; }

HOST=$(hostname -s)
CPUS=$(nproc)
mkdir -p "$TMP/state" "$TMP/spool" "$TMP/work"
: >"$TMP/plugstack.conf"
cat >"$TMP/slurm.conf" <<CONF
ClusterName=quellontest
SlurmctldHost=$HOST(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$TMP/munge/socket
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$TMP/state
SlurmdSpoolDir=$TMP/spool
SlurmctldPidFile=$TMP/slurmctld.pid
SlurmdPidFile=$TMP/slurmd.pid
SlurmctldLogFile=$TMP/slurmctld.log
SlurmdLogFile=$TMP/slurmd.log
PlugStackConfig=$TMP/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
SlurmdTimeout=60
NodeName=$HOST NodeAddr=127.0.0.1 CPUs=$CPUS State=UNKNOWN
PartitionName=quellon Nodes=$HOST Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$TMP/slurm.conf"

slurmctld -D -i -f "$SLURM_CONF" >>"$TMP/slurmctld.log" 2>&1 &
PIDS+=($!)
slurmd -D -f "$SLURM_CONF" >>"$TMP/slurmd.log" 2>&1 &
PIDS+=($!)
state=""
for _ in $(seq 120); do
  state=$(sinfo -h -o %T 2>/dev/null || true)
  [ "$state" = "idle" ] && break
  sleep 0.5
done
[ "$state" = "idle" ] || { echo "slurm test: the node did not come up (state '$state')" >&2; exit 1; }
echo "slurm test: single-node cluster up ($HOST, $CPUS CPUs)"

# The sweep: the small committed base design and sweep file, in the shared folder.
cp tests/data/sweep_base.dat tests/data/sweep_layer.json "$TMP/work/"
"$CLI" sweep "$TMP/work/sweep_layer.json" -o "$TMP/work/local.csv" --quiet
out=$("$CLI" sweep "$TMP/work/sweep_layer.json" -o "$TMP/work/cluster.csv" --slurm 3 --partition quellon \
  --time 10 --then-merge)
echo "$out"
merge_id=$(sed -n 's/^Submitted merge job \([0-9]*\),.*/\1/p' <<<"$out")
[ -n "$merge_id" ] || { echo "slurm test: no merge job was submitted" >&2; exit 1; }
for _ in $(seq 240); do
  [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
  sleep 0.5
done
[ -z "$(squeue -h -o %i)" ] || { echo "slurm test: jobs still queued:" >&2; squeue >&2; exit 1; }
[ -f "$TMP/work/cluster.csv" ] || { echo "slurm test: the merge job wrote nothing" >&2; cat "$TMP"/work/*.log >&2 || true; exit 1; }
cmp "$TMP/work/local.csv" "$TMP/work/cluster.csv"
echo "slurm test: the job array's merged result equals the local run ($(($(wc -l <"$TMP/work/local.csv") - 1)) designs)"
