! The van Genuchten and Mualem closed forms at the generator's 5000 heights,
! for the curve generator's tests. Reads theta_s, theta_r, alpha, n and the
! greatest height H from standard input; writes per height
!   h  theta  Kr  C  C_diff
! where C is the analytic water capacity and C_diff a central difference of
! theta over pressure head.
program van_genuchten_oracle
  implicit none
  integer, parameter :: dp = kind(1.0d0), nsamples = 5000
  real(dp) :: ts, tr, a, n, hmax, m, step, h, theta, se, kr, c, cd, delta
  integer :: i
  read (*, *) ts, tr, a, n, hmax
  m = 1.0_dp - 1.0_dp / n
  step = hmax / real(nsamples - 1, dp)
  do i = 0, nsamples - 1
    h = hmax - real(i, dp) * step
    if (h < 0.0_dp) h = 0.0_dp
    theta = wc(h)
    se = (theta - tr) / (ts - tr)
    kr = sqrt(se) * (1.0_dp - (1.0_dp - se**(1.0_dp / m))**m)**2
    if (h > 0.0_dp) then
      c = a * (n - 1.0_dp) * (ts - tr) * (a * h)**(n - 1.0_dp) / (1.0_dp + (a * h)**n)**(m + 1.0_dp)
    else
      c = 0.0_dp
    end if
    delta = max(h * 1.0e-6_dp, 1.0e-9_dp)
    if (h > delta) then
      cd = (wc(h - delta) - wc(h + delta)) / (2.0_dp * delta)
    else
      cd = c
    end if
    write (*, '(5es25.16)') h, theta, kr, c, cd
  end do
contains
  real(dp) function wc(height)
    real(dp), intent(in) :: height
    wc = tr + (ts - tr) / (1.0_dp + (a * height)**n)**m
  end function wc
end program van_genuchten_oracle
