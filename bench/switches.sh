# Sourced by the benchmarks: the wake-ups of a process, as the context switches of all its
# threads counted by the kernel (/proc), which a measurement does not add to.
switches() {  # pid: context switches of all its threads
    local total=0 f key value _
    for f in /proc/"$1"/task/*/status; do
        while read -r key value _; do
            case $key in voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:)
                total=$((total + value)) ;;
            esac
        done <"$f"
    done
    echo "$total"
}
